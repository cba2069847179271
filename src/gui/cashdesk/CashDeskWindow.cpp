/*
 * Drives the cash desk dialog. The constructor binds three table views to the line, product and
 * code models, wires function keys, buttons and an event filter to the add and book handlers, and
 * follows CashDeskModel's signals to refresh totals, pay choices, receipts and closing. Each sale
 * goes through openOn, which refreshes the model's settings from the server and opens it, then
 * through afterOpen, which shows only the offered pages, clears the fields, refills the choices
 * and opens the window without blocking. Add handlers pass the typed text to the model and show
 * the returned CashDeskError beside the page through told; book runs the model's booking with
 * m_booking set.
 */
#include "gui/cashdesk/CashDeskWindow.h"

#include "cashdesk/CashDeskLinesModel.h"
#include "cashdesk/CashDeskPickModel.h"
#include "console/MoneyFormat.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "gui/receipts/ReceiptPrinting.h"
#include "server/TServer.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include "ui_CashDeskWindow.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QtDebug>

#include <algorithm>

namespace {

// Each page's key and the text of its tab.
struct PageKey
{
    CashDeskPage page;
    Qt::Key key;
    TextId title;
};
// The array's order is the order in which afterOpen, applyTexts and currentPage walk the pages.
constexpr std::array<PageKey, 5> PageKeys{{
    {CashDeskPage::Products, Qt::Key_F2, Texts::CashDesk::ProductsPage},
    {CashDeskPage::Codes, Qt::Key_F3, Texts::CashDesk::PrepaidCodesPage},
    {CashDeskPage::PrepaidTime, Qt::Key_F4, Texts::CashDesk::PrepaidTimePage},
    {CashDeskPage::Credit, Qt::Key_F5, Texts::CashDesk::CreditPage},
    {CashDeskPage::OtherItems, Qt::Key_F6, Texts::CashDesk::OtherItemsPage},
}};
// F8 only moves focus to the lines list, where the Delete shortcut is bound.
constexpr Qt::Key LinesKey = Qt::Key_F8;
constexpr Qt::Key BookKey = Qt::Key_F9;
constexpr Qt::Key BookAndPrintKey = Qt::Key_F10;

// A text with the key that reaches it: "Book (F9)".
QString WithKey(const QString &text, Qt::Key key)
{
    // NativeText renders the key as the platform writes it in menus.
    return QStringLiteral("%1 (%2)").arg(text, QKeySequence(key).toString(QKeySequence::NativeText));
}

// Gathers the money pattern, locale, tax setting and currency digits; openOn calls it again on
// each opening, so settings changed while the window was closed take effect.
CashDeskModel::Settings SettingsOf(const TServer &server)
{
    return {MoneyFormat::of(server).pattern(), server.Locale(), server.Settings().Tax, server.Settings().CurrencyDigits};
}

} // namespace

CashDeskWindow::CashDeskWindow(ConsoleContext &context, ReceiptPrinting *printer, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_printer(printer)
    , m_ui(SetUpUi<Ui::CashDeskWindow>(this))
    , m_model(context.dataSet, context.languages, context.clock, SettingsOf(context.server))
    , m_lines(new CashDeskLinesModel(m_model, context.languages, this))
    , m_products(new CashDeskPickModel(CashDeskPickModel::Kind::Products, m_model, context.languages, this))
    , m_codes(new CashDeskPickModel(CashDeskPickModel::Kind::Codes, m_model, context.languages, this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    // Products, codes and lines share one look: no row numbers, columns sized to their content,
    // and the first column stretched over the remaining width.
    const std::pair<QTableView *, QAbstractItemModel *> lists[] = {
        {m_ui->grProducts, m_products}, {m_ui->grCodes, m_codes}, {m_ui->grLines, m_lines}};
    for (const auto &[view, model] : lists) {
        view->setModel(model);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }

    // Shortcuts parented to the dialog fire from any widget in it; the page is captured by value
    // because pageKey does not outlive the loop.
    for (const PageKey &pageKey : PageKeys)
        connect(new QShortcut(pageKey.key, this), &QShortcut::activated, this, [this, page = pageKey.page] { showPage(page); });
    connect(new QShortcut(LinesKey, this), &QShortcut::activated, this, [this] { m_ui->grLines->setFocus(); });
    // Ctrl+Return and Ctrl+Enter book from anywhere, including fields and buttons where plain
    // Enter is taken by keyPressEvent or the widget itself.
    for (const QKeySequence &keys : {QKeySequence(BookKey), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { book(false); });
    connect(new QShortcut(BookAndPrintKey, this), &QShortcut::activated, this, [this] { book(true); });
    // WidgetShortcut limits Delete to the lines view, so Delete in an edit field still deletes
    // text.
    auto *removeShortcut = new QShortcut(Qt::Key_Delete, m_ui->grLines, nullptr, nullptr, Qt::WidgetShortcut);
    connect(removeShortcut, &QShortcut::activated, this, &CashDeskWindow::removeLine);

    connect(m_ui->cbProductGroup, &QComboBox::currentIndexChanged, this, &CashDeskWindow::showProducts);
    connect(m_ui->btnAddProduct, &QPushButton::clicked, this, &CashDeskWindow::addProduct);
    connect(m_ui->grProducts, &QAbstractItemView::doubleClicked, this, &CashDeskWindow::addProduct);
    connect(m_ui->btnAddCode, &QPushButton::clicked, this, &CashDeskWindow::addCode);
    connect(m_ui->grCodes, &QAbstractItemView::doubleClicked, this, &CashDeskWindow::addCode);
    connect(m_ui->btnCalculate, &QPushButton::clicked, this, &CashDeskWindow::calculateTime);
    connect(m_ui->btnAddTime, &QPushButton::clicked, this, &CashDeskWindow::addTime);
    connect(m_ui->btnAddCredit, &QPushButton::clicked, this, &CashDeskWindow::addCredit);
    connect(m_ui->btnAddItem, &QPushButton::clicked, this, &CashDeskWindow::addItem);
    connect(m_ui->btnRemoveLine, &QPushButton::clicked, this, &CashDeskWindow::removeLine);
    connect(m_ui->btnBook, &QPushButton::clicked, this, [this] { book(false); });
    connect(m_ui->btnBookAndPrint, &QPushButton::clicked, this, [this] { book(true); });
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Focus follows a tab change only while the window is visible, so the tab switch that
    // afterOpen makes before open() does not set focus.
    connect(m_ui->pcWares, &QTabWidget::currentChanged, this, [this] {
        if (QWidget *entry = widgetsOf(currentPage()).entry; entry && isVisible())
            entry->setFocus();
    });
    // Up and down in the quantity walk the products, so that the hands stay on the number keys.
    m_ui->edQuantity->installEventFilter(this);

    // toggled fires for the button turned off as well as the one turned on; only the checked one
    // sets the model's pay type.
    for (const auto &[choice, payType] : payChoices()) {
        // Copied into the lambda by name: clang 14, which builds the sanitizer run, cannot capture
        // a structured binding.
        connect(choice, &QRadioButton::toggled, this, [this, chosen = payType](bool checked) {
            if (checked)
                m_model.setPayType(chosen);
        });
    }

    connect(&m_model, &CashDeskModel::linesChanged, this, &CashDeskWindow::showLines);
    connect(&m_model, &CashDeskModel::payTypesChanged, this, &CashDeskWindow::showPayTypes);
    connect(&m_model, &CashDeskModel::printReceipt, this, &CashDeskWindow::printReceipt);
    // The model can ask to close while book() is still inside its booking call; accepting then
    // would end the sale under the booking, so the request is recorded and book() closes the
    // dialog after telling the result.
    connect(&m_model, &CashDeskModel::closing, this, [this] {
        if (m_booking)
            m_closeAfterBooking = true;
        else
            accept();
    });
    // Remove is enabled only with a selected line; showLines also sets it from the row count.
    connect(m_ui->grLines->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_ui->btnRemoveLine->setEnabled(m_ui->grLines->selectionModel()->hasSelection()); });
    // Window-modal blocks only the parent window, and open() in afterOpen returns at once, so the
    // event loop keeps serving the stations.
    setWindowModality(Qt::WindowModal);
    // Sets totals and button states before any sale is open, so Book starts disabled.
    showLines();
}

CashDeskWindow::~CashDeskWindow() = default;

// Settings are refreshed before Open so the sale is formatted and taxed with the server's current
// values.
bool CashDeskWindow::openOn(std::shared_ptr<CashDeskBill> bill, Caption caption)
{
    m_model.setSettings(SettingsOf(m_context.server));
    m_model.Open(std::move(bill));
    return afterOpen(std::move(caption));
}

bool CashDeskWindow::openOn(TSales &sales, TBillType billType, Caption caption)
{
    m_model.setSettings(SettingsOf(m_context.server));
    m_model.Open(sales, {}, billType);
    return afterOpen(std::move(caption));
}

bool CashDeskWindow::afterOpen(Caption caption)
{
    // When the model stayed closed nothing below runs, so the caption and fields keep their
    // earlier state and the window stays hidden.
    if (!m_model.IsOpen())
        return false;
    m_caption = std::move(caption);
    // Tabs for pages the model does not offer are hidden, not removed, so indexOf still finds
    // them; refusals left from the previous sale are cleared on every page.
    for (const PageKey &pageKey : PageKeys) {
        m_ui->pcWares->setTabVisible(m_ui->pcWares->indexOf(widgetsOf(pageKey.page).tab), m_model.Pages().contains(pageKey.page));
        widgetsOf(pageKey.page).error->clear();
    }
    // Choices are filled before applyTexts, which renames the product group list's first entry in
    // the current language.
    fillChoices();
    for (QLineEdit *field : {m_ui->edQuantity, m_ui->edMinutes, m_ui->edCreditAmount, m_ui->edItemName, m_ui->edItemPrice})
        field->clear();
    m_ui->lbChargedMinutes->clear();
    m_ui->lbTimePrice->clear();
    applyTexts();
    // showPage runs while the dialog is still hidden, so focus is set again below once it shows.
    showPage(m_model.FirstPage());
    open();
    // A sale that comes with its lines (a station's bill) waits only for its booking.
    if (m_model.Lines().isEmpty())
        widgetsOf(m_model.FirstPage()).entry->setFocus();
    else
        m_ui->btnBook->setFocus();
    return true;
}

// Runs on accept, on reject (Escape, Cancel) and on book's close alike; closing the model lets go
// of a sale not booked, and the deferred-close flag is reset so the next sale starts clean.
void CashDeskWindow::done(int result)
{
    if (m_model.IsOpen())
        m_model.Close();
    m_closeAfterBooking = false;
    QDialog::done(result);
}

void CashDeskWindow::setWaiting(const QStringList &stations)
{
    // The list is kept so that applyTexts can rebuild the line in a new language; e.g. {"PC1",
    // "PC3"} joins to "PC1, PC3" in the waiting text, and an empty list hides the label.
    m_waiting = stations;
    m_ui->lbWaiting->setText(stations.isEmpty() ? QString() : m_texts.text(Texts::CashDesk::WaitingBills).arg(stations.join(QStringLiteral(", "))));
    m_ui->lbWaiting->setVisible(!stations.isEmpty());
}

void CashDeskWindow::applyTexts()
{
    // Called at each opening and by m_texts whenever the language changes; the title comes from
    // the Caption, so it follows the language too.
    setWindowTitle(m_caption ? m_caption(m_texts.languages()) : QString());
    for (const PageKey &pageKey : PageKeys)
        m_ui->pcWares->setTabText(m_ui->pcWares->indexOf(widgetsOf(pageKey.page).tab), WithKey(m_texts.text(pageKey.title), pageKey.key));
    const std::pair<QWidget *, TextId> captions[] = {
        {m_ui->lbProductGroup, Texts::CashDesk::ProductGroupLabel},
        {m_ui->lbQuantity, Texts::CashDesk::QuantityLabel},
        {m_ui->btnAddProduct, Texts::CashDesk::AddButton},
        {m_ui->btnAddCode, Texts::CashDesk::AddButton},
        {m_ui->lbMinutes, Texts::CashDesk::MinutesLabel},
        {m_ui->btnCalculate, Texts::CashDesk::CalculateButton},
        {m_ui->lbChargedMinutesCaption, Texts::CashDesk::ChargedMinutesLabel},
        {m_ui->lbTimePriceCaption, Texts::CashDesk::PriceLabel},
        {m_ui->btnAddTime, Texts::CashDesk::AddButton},
        {m_ui->lbCreditAmount, Texts::CashDesk::CreditAmountLabel},
        {m_ui->btnAddCredit, Texts::CashDesk::AddButton},
        {m_ui->lbItemName, Texts::CashDesk::ItemNameLabel},
        {m_ui->lbItemPrice, Texts::CashDesk::PriceLabel},
        {m_ui->lbVat, Texts::CashDesk::VatRateLabel},
        {m_ui->btnAddItem, Texts::CashDesk::AddButton},
        {m_ui->btnRemoveLine, Texts::CashDesk::RemoveLineButton},
        {m_ui->lbTotalCaption, Texts::CashDesk::TotalLabel},
        {m_ui->lbVatTotalCaption, Texts::CashDesk::VatTotalLabel},
        {m_ui->rbCash, Texts::CashDesk::PayCashChoice},
        {m_ui->rbCredit, Texts::CashDesk::PayCreditChoice},
        {m_ui->rbDebit, Texts::CashDesk::PayDebitChoice},
        {m_ui->btnCancel, Texts::CashDesk::CancelButton},
    };
    // Widgets in the table are either labels or buttons: anything that is not a QLabel is set as a
    // QAbstractButton.
    for (const auto &[widget, text] : captions) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(m_texts.text(text));
        else
            static_cast<QAbstractButton *>(widget)->setText(m_texts.text(text));
    }
    m_ui->gbPayType->setTitle(m_texts.text(Texts::CashDesk::PayTypeLabel));
    m_ui->btnBook->setText(WithKey(m_texts.text(Texts::CashDesk::BookButton), BookKey));
    m_ui->btnBookAndPrint->setText(WithKey(m_texts.text(Texts::CashDesk::BookAndPrintButton), BookAndPrintKey));
    m_lines->retranslate();
    m_products->retranslate();
    m_codes->retranslate();
    // Guarded because the group list is empty before the first opening.
    if (m_ui->cbProductGroup->count() > 0)
        m_ui->cbProductGroup->setItemText(0, m_texts.text(Texts::CashDesk::AllProductGroups));
    // Reapplies the waiting stations so their line is in the new language.
    setWaiting(m_waiting);
}

CashDeskWindow::PageWidgets CashDeskWindow::widgetsOf(CashDeskPage page) const
{
    switch (page) {
    case CashDeskPage::Products: return {m_ui->tabProducts, m_ui->edQuantity, m_ui->lbProductError};
    case CashDeskPage::Codes: return {m_ui->tabCodes, m_ui->grCodes, m_ui->lbCodeError};
    case CashDeskPage::PrepaidTime: return {m_ui->tabPrepaidTime, m_ui->edMinutes, m_ui->lbTimeError};
    case CashDeskPage::Credit: return {m_ui->tabCredit, m_ui->edCreditAmount, m_ui->lbCreditError};
    case CashDeskPage::OtherItems: return {m_ui->tabOtherItems, m_ui->edItemName, m_ui->lbItemError};
    }
    // Reached only for a value outside the enum; every listed page returns its own widgets.
    return {m_ui->tabProducts, m_ui->edQuantity, m_ui->lbProductError};
}

void CashDeskWindow::showPage(CashDeskPage page)
{
    // Pages the model does not offer are ignored, so the function keys of hidden tabs do nothing.
    if (!m_model.Pages().contains(page))
        return;
    m_ui->pcWares->setCurrentWidget(widgetsOf(page).tab);
    widgetsOf(page).entry->setFocus();
}

CashDeskPage CashDeskWindow::currentPage() const
{
    // Maps the shown tab back to its page by comparing it with each page's tab widget.
    for (const PageKey &pageKey : PageKeys) {
        if (widgetsOf(pageKey.page).tab == m_ui->pcWares->currentWidget())
            return pageKey.page;
    }
    return CashDeskPage::Products;
}

void CashDeskWindow::keyPressEvent(QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier, which is masked out so both Enter keys count; with any
    // other modifier, e.g. Ctrl+Enter, the key is left to the shortcuts.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Buttons take their own Enter; elsewhere Enter adds on the pages and books on the sale's side.
    if (enter) {
        // Handled without QDialog::keyPressEvent, which would otherwise press the dialog's default
        // button.
        event->accept();
        // Focus inside the page tabs means wares are being entered; focus on the lines, totals or
        // pay choices books the sale.
        if (m_ui->pcWares->isAncestorOf(focusWidget()))
            enterOnPage();
        else
            book(false);
        return;
    }
    // Escape reaches QDialog here and rejects, which goes through done() and closes the sale.
    QDialog::keyPressEvent(event);
}

bool CashDeskWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edQuantity && event->type() == QEvent::KeyPress) {
        // Only arrow and page keys are redirected; digits and editing keys stay in the quantity
        // field.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The same event is forwarded, so the product view moves its current row as if it had
            // focus; returning true keeps the field from also handling the key.
            QCoreApplication::sendEvent(m_ui->grProducts, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CashDeskWindow::enterOnPage()
{
    switch (currentPage()) {
    case CashDeskPage::Products: addProduct(); break;
    case CashDeskPage::Codes: addCode(); break;
    case CashDeskPage::PrepaidTime:
        // Enter in the minutes field only calculates the price; elsewhere on the page it adds the
        // calculated time.
        if (focusWidget() == m_ui->edMinutes)
            calculateTime();
        else
            addTime();
        break;
    case CashDeskPage::Credit: addCredit(); break;
    case CashDeskPage::OtherItems: addItem(); break;
    }
}

QString CashDeskWindow::errorText(CashDeskError error) const
{
    switch (error) {
    case CashDeskError::None: return {};
    case CashDeskError::NotOpen:
    // Both refusals mean the sale no longer takes entries and share one text.
    case CashDeskError::PageNotOffered: return m_texts.text(Texts::CashDesk::SaleClosedError);
    case CashDeskError::InvalidNumber: return m_texts.text(Texts::CashDesk::InvalidNumberError);
    case CashDeskError::ZeroAmount: return m_texts.text(Texts::CashDesk::ZeroAmountError);
    case CashDeskError::NegativeAmount: return m_texts.text(Texts::CashDesk::NegativeAmountError);
    case CashDeskError::AmountTooLarge: return m_texts.text(Texts::CashDesk::AmountTooLargeError);
    case CashDeskError::InvalidAmount: return m_texts.text(Texts::CashDesk::InvalidAmountError);
    // The text receives the server's currency digits, e.g. 2, as the number of decimals allowed.
    case CashDeskError::TooManyDecimals: return m_texts.text(Texts::CashDesk::TooManyDecimalsError).arg(m_context.server.Settings().CurrencyDigits);
    case CashDeskError::NoTimeCalculated: return m_texts.text(Texts::CashDesk::NoTimeCalculatedError);
    case CashDeskError::EmptyName: return m_texts.text(Texts::CashDesk::EmptyNameError);
    case CashDeskError::CodeNotAvailable: return m_texts.text(Texts::CashDesk::CodeNotAvailableError);
    }
    return {};
}

bool CashDeskWindow::told(CashDeskPage page, CashDeskError error)
{
    return toldText(page, errorText(error));
}

bool CashDeskWindow::toldText(CashDeskPage page, const QString &error)
{
    // An empty text clears an earlier refusal, so a taken entry also wipes the last error; the
    // result is true exactly when the text is empty.
    widgetsOf(page).error->setText(error);
    return error.isEmpty();
}

void CashDeskWindow::addProduct()
{
    const QModelIndex current = m_ui->grProducts->currentIndex();
    // Without a current row the model is not asked at all.
    if (!current.isValid()) {
        toldText(CashDeskPage::Products, m_texts.text(Texts::CashDesk::NothingChosenError));
        return;
    }
    // On success the quantity is cleared for the next product; on refusal it is selected so typing
    // replaces it. Focus returns to the quantity either way.
    if (told(CashDeskPage::Products, m_model.AddProduct(m_products->product(current.row()), m_ui->edQuantity->text())))
        m_ui->edQuantity->clear();
    else
        m_ui->edQuantity->selectAll();
    m_ui->edQuantity->setFocus();
}

void CashDeskWindow::addCode()
{
    const QModelIndex current = m_ui->grCodes->currentIndex();
    if (!current.isValid()) {
        toldText(CashDeskPage::Codes, m_texts.text(Texts::CashDesk::NothingChosenError));
        return;
    }
    // E.g. taking row 4 of 5 codes leaves 4 rows, and min(4, 3) makes the new last row current.
    const int row = current.row();
    // The result only sets the error text; the list is repositioned whether or not the code was
    // taken.
    told(CashDeskPage::Codes, m_model.AddCode(m_codes->code(row)));
    // The list lost the code: the next one is where it was.
    if (m_codes->rowCount() > 0)
        m_ui->grCodes->setCurrentIndex(m_codes->index(std::min(row, m_codes->rowCount() - 1), 0));
    m_ui->grCodes->setFocus();
}

void CashDeskWindow::calculateTime()
{
    // On refusal the previously shown minutes and price stay as they were.
    if (!told(CashDeskPage::PrepaidTime, m_model.CalculateTime(m_ui->edMinutes->text())))
        return;
    const std::optional<TCostInfo1> quote = m_model.TimeQuote();
    m_ui->lbChargedMinutes->setText(QString::number(quote->Minutes));
    // The price is formatted by the model, with the pattern and digits from the server's settings.
    m_ui->lbTimePrice->setText(m_model.MoneyText(quote->Total));
    m_ui->btnAddTime->setFocus();
}

void CashDeskWindow::addTime()
{
    // Focus moves to Book only when the time was taken.
    if (told(CashDeskPage::PrepaidTime, m_model.AddPrepaidTime()))
        m_ui->btnBook->setFocus();
}

void CashDeskWindow::addCredit()
{
    Currency amount;
    // AddCredit runs only when the typed amount was parsed; either refusal is told beside the
    // field and keeps the typed text.
    if (!told(CashDeskPage::Credit, m_model.TypedMoney(m_ui->edCreditAmount->text(), amount))
        || !told(CashDeskPage::Credit, m_model.AddCredit(amount)))
        return;
    m_ui->edCreditAmount->clear();
    m_ui->btnBook->setFocus();
}

void CashDeskWindow::addItem()
{
    Currency price;
    if (!told(CashDeskPage::OtherItems, m_model.TypedMoney(m_ui->edItemPrice->text(), price))) {
        m_ui->edItemPrice->setFocus();
        return;
    }
    const QList<VatChoice> choices = m_model.VatChoices();
    const int vat = m_ui->cbVat->currentIndex();
    // The VAT list holds VatChoices in order, so the current index picks the percent; no selection
    // (-1) or an index past the list gives a default-constructed Currency.
    const Currency percent = vat >= 0 && vat < choices.size() ? choices.at(vat).Percent : Currency();
    if (!told(CashDeskPage::OtherItems, m_model.AddOtherItem(m_ui->edItemName->text(), price, percent)))
        return;
    m_ui->edItemName->clear();
    m_ui->edItemPrice->clear();
    // After an item is taken the VAT choice returns to the model's default for the next one.
    m_ui->cbVat->setCurrentIndex(m_model.DefaultVatChoice());
    m_ui->edItemName->setFocus();
}

void CashDeskWindow::removeLine()
{
    const QModelIndex current = m_ui->grLines->currentIndex();
    if (!current.isValid())
        return;
    // Only the current row is removed, whatever else is selected.
    m_model.RemoveLine(current.row());
    m_ui->grLines->setFocus();
}

void CashDeskWindow::book(bool print)
{
    // Book-and-print is skipped silently while the model cannot do it, since F10 reaches here even
    // while its button is disabled.
    if (!m_model.IsOpen() || (print && !m_model.CanBookAndPrint()))
        return;
    // The flag is set around the model call so that a closing signal emitted during the booking is
    // deferred instead of accepting the dialog midway.
    m_booking = true;
    const OperationResult result = print ? m_model.BookAndPrint() : m_model.Book();
    m_booking = false;
    if (!result)
        m_context.dialogs.showError(m_texts.text(Texts::CashDesk::BookingFailed).arg(result.Error));
    // The dialog closes when the model asked to close during the booking or closed the sale
    // itself; the booking's result decides Accepted or Rejected.
    if (m_closeAfterBooking || !m_model.IsOpen())
        done(result ? Accepted : Rejected);
}

void CashDeskWindow::fillChoices()
{
    // Signals are blocked while the group list is rebuilt, so showProducts runs once, below,
    // instead of for each inserted item.
    const QSignalBlocker blockGroups(m_ui->cbProductGroup);
    m_ui->cbProductGroup->clear();
    for (const ProductGroupRow &group : m_model.ProductGroups())
        m_ui->cbProductGroup->addItem(group.ProdGrpName, group.ProdGrpID);
    m_ui->cbProductGroup->setCurrentIndex(0);
    showProducts();

    m_codes->reload();
    // The first code is made current so that Enter on the codes page adds it directly.
    if (m_codes->rowCount() > 0)
        m_ui->grCodes->setCurrentIndex(m_codes->index(0, 0));

    m_ui->cbVat->clear();
    for (const VatChoice &choice : m_model.VatChoices())
        m_ui->cbVat->addItem(choice.Text);
    m_ui->cbVat->setCurrentIndex(m_model.DefaultVatChoice());
}

void CashDeskWindow::showProducts()
{
    // Each group's id is stored as its item data and handed to the product model to filter on.
    m_products->reload(m_ui->cbProductGroup->currentData().toInt());
    if (m_products->rowCount() > 0)
        m_ui->grProducts->setCurrentIndex(m_products->index(0, 0));
}

void CashDeskWindow::showLines()
{
    m_ui->lbTotal->setText(m_model.MoneyText(m_model.Total()));
    m_ui->lbVatTotal->setText(m_model.MoneyText(m_model.VatTotal()));
    const int rows = m_lines->rowCount();
    // The last line is made current, so the newest entry shows and Delete removes it.
    if (rows > 0)
        m_ui->grLines->setCurrentIndex(m_lines->index(rows - 1, 0));
    m_ui->btnRemoveLine->setEnabled(rows > 0);
    // Book is enabled whenever a sale is open, even without lines.
    m_ui->btnBook->setEnabled(m_model.IsOpen());
    m_ui->btnBookAndPrint->setEnabled(m_model.CanBookAndPrint());
}

void CashDeskWindow::showPayTypes()
{
    for (const auto &[choice, payType] : payChoices()) {
        // Blocked so that setting the check from the model does not echo back into setPayType
        // through the toggled handler.
        const QSignalBlocker block(choice);
        choice->setEnabled(m_model.EnabledPayTypes().contains(payType));
        choice->setChecked(m_model.PayType() == payType);
    }
    m_ui->btnBookAndPrint->setEnabled(m_model.CanBookAndPrint());
}

std::array<std::pair<QRadioButton *, TPayType>, 3> CashDeskWindow::payChoices() const
{
    return {{{m_ui->rbCash, TPayType::ptCash}, {m_ui->rbCredit, TPayType::ptCredit}, {m_ui->rbDebit, TPayType::ptDebit}}};
}

void CashDeskWindow::printReceipt(const TSaleList &lines)
{
    if (m_printer)
        m_printer->printReceipt(lines);
    else
        qInfo("No receipt printer is set up: the receipt of %lld lines was not printed", static_cast<long long>(lines.size()));
}
