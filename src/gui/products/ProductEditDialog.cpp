/*
 * Edits one product. edit fills the fields with the texts ProductRules::entryOf makes in the
 * server's locale, then opens the dialog. save gathers the texts into a ProductEntry, checks it,
 * stores it through the catalogue and accepts. m_prodId carries the edited product's key from edit
 * to save. m_savedProductId keeps the key SaveProduct reports, which the caller reads once
 * accepted fires.
 */
#include "gui/products/ProductEditDialog.h"

#include "cashdesk/ProductCatalogue.h"
#include "cashdesk/ProductRules.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "server/TServer.h"
#include "texts/Texts.h"

#include "ui_ProductEditDialog.h"

ProductEditDialog::ProductEditDialog(ConsoleContext &context, ProductCatalogue &catalogue, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_catalogue(catalogue)
    , m_ui(SetUpUi<Ui::ProductEditDialog>(this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    // The combo shares the catalogue's group model. Because of that, Groups().rowOf and group(row)
    // index the combo's rows directly.
    m_ui->cbGroup->setModel(&catalogue.Groups());
    connect(m_ui->btnOk, &QPushButton::clicked, this, &ProductEditDialog::save);
}

ProductEditDialog::~ProductEditDialog() = default;

void ProductEditDialog::edit(const ProductRow &product)
{
    // The server's locale is used both here and in save, so the number texts shown here parse back
    // the same way.
    const QLocale locale = m_context.server.Locale();
    const ProductEntry entry = ProductRules::entryOf(product, locale);
    m_prodId = product.ProdID;
    m_ui->edName->setText(entry.ProdName);
    m_ui->cbGroup->setCurrentIndex(m_catalogue.Groups().rowOf(entry.ProdGrpID));
    m_ui->edStock->setText(entry.Quantity);
    m_ui->edWarningLevel->setText(entry.WarningQuantity);
    m_ui->edCost->setText(entry.Cost);
    m_ui->edPrice->setText(entry.Price);
    m_ui->chShow->setChecked(entry.Show);
    // The VAT choices are rebuilt on each edit from TaxChoices(entry.TaxID). Each item's data is
    // its TaxID, which findData here and currentData in save both rely on. The label is the
    // percent plus " %", followed by the tax name in brackets when it has one.
    m_ui->cbVat->clear();
    for (const TaxRow &tax : m_catalogue.TaxChoices(entry.TaxID)) {
        const QString percent = ProductRules::percentText(tax.PercentVAT, locale) + QStringLiteral(" %");
        m_ui->cbVat->addItem(tax.TaxName.isEmpty() ? percent : QStringLiteral("%1  (%2)").arg(percent, tax.TaxName), tax.TaxID);
    }
    // If the product's TaxID is not among the choices, findData gives -1 and the combo shows no
    // selection. save then reads the tax as 0.
    m_ui->cbVat->setCurrentIndex(m_ui->cbVat->findData(entry.TaxID));
    m_ui->edName->selectAll();
    m_ui->edName->setFocus();
    // open() is window-modal and returns at once; the outcome arrives later through the dialog's
    // accepted signal.
    open();
}

void ProductEditDialog::save()
{
    const QLocale locale = m_context.server.Locale();
    const int groupRow = m_ui->cbGroup->currentIndex();
    // Group key 0 when the combo has no current row.
    const ProductEntry entry{m_prodId,
                             groupRow >= 0 ? m_catalogue.Groups().group(groupRow).ProdGrpID : 0,
                             m_ui->cbVat->currentData().toInt(),
                             m_ui->edName->text(),
                             m_ui->edStock->text(),
                             m_ui->edWarningLevel->text(),
                             m_ui->edCost->text(),
                             m_ui->edPrice->text(),
                             m_ui->chShow->isChecked()};
    // Checked here first for the field to put the focus on.
    if (const ProductCheck check = ProductRules::checkProduct(entry, locale); check.Refusal) {
        m_context.dialogs.showError(m_texts.text(*check.Refusal));
        // The dialog stays open; only the field that matches the refusal gets the focus.
        focusFieldOf(*check.Refusal);
        return;
    }
    int prodId = 0;
    // The catalogue can still refuse; its error text is shown as it comes and the dialog stays
    // open. prodId is filled by SaveProduct and kept for SavedProductId.
    if (const OperationResult result = m_catalogue.SaveProduct(entry, locale, &prodId); !result) {
        m_context.dialogs.showError(result.Error);
        return;
    }
    m_savedProductId = prodId;
    accept();
}

void ProductEditDialog::focusFieldOf(TextId refusal)
{
    // Maps each refusal text to the field it concerns. A refusal that is not in this table leaves
    // the focus where it was.
    const std::pair<TextId, QLineEdit *> fields[] = {
        {Texts::Products::EmptyProductName, m_ui->edName},      {Texts::Products::InvalidStock, m_ui->edStock},
        {Texts::Products::InvalidWarningLevel, m_ui->edWarningLevel}, {Texts::Products::InvalidCost, m_ui->edCost},
        {Texts::Products::InvalidPrice, m_ui->edPrice},
    };
    for (const auto &[text, field] : fields) {
        if (text == refusal) {
            field->setFocus();
            field->selectAll();
        }
    }
}

void ProductEditDialog::applyTexts()
{
    setWindowTitle(m_texts.text(Texts::ProductEdit::Caption));
    m_ui->lbName->setText(m_texts.text(Texts::ProductEdit::NameLabel));
    m_ui->lbGroup->setText(m_texts.text(Texts::ProductEdit::GroupLabel));
    m_ui->lbStock->setText(m_texts.text(Texts::ProductEdit::StockLabel));
    m_ui->lbWarningLevel->setText(m_texts.text(Texts::ProductEdit::WarningLevelLabel));
    m_ui->lbCost->setText(m_texts.text(Texts::ProductEdit::CostLabel));
    m_ui->lbVat->setText(m_texts.text(Texts::ProductEdit::VatRateLabel));
    m_ui->lbPrice->setText(m_texts.text(Texts::ProductEdit::PriceLabel));
    m_ui->chShow->setText(m_texts.text(Texts::ProductEdit::ShowCheck));
    m_ui->btnOk->setText(m_texts.text(Texts::ProductEdit::OkButton));
    m_ui->btnCancel->setText(m_texts.text(Texts::ProductEdit::CancelButton));
}
