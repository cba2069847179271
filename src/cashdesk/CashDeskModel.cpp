/*
 * Holds one sale at the cash desk: the bill it was opened on, its lines, the codes they reserve, a
 * price quoted for prepaid time and the pay type. Open chains onto the sales object's OnDestroy
 * and sets OnSellingComplete; Detach restores the earlier OnDestroy. Each Add method checks that
 * the desk is open and its page offered, validates the input, then appends or replaces a line.
 * Every change emits linesChanged and recomputes the pay types for the new total. BookLines books
 * a dated copy of the lines with the codes' sold marks, and closes the desk on completion or
 * failure.
 */
#include "cashdesk/CashDeskModel.h"

#include "base/Clock.h"
#include "billing/sales/TSales.h"
#include "cashdesk/SalesBill.h"
#include "cashdesk/WareDisplayName.h"
#include "data/TCodeItem.h"
#include "data/TkxDataSet.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <QtDebug>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Each page and the ware type that offers it, in the window's order.
constexpr std::array<std::pair<CashDeskPage, TWareType>, 5> PageWares{{
    {CashDeskPage::Products, TWareType::wtProduct},
    {CashDeskPage::Codes, TWareType::wtCode},
    {CashDeskPage::PrepaidTime, TWareType::wtMinutes},
    {CashDeskPage::Credit, TWareType::wtCredit},
    {CashDeskPage::OtherItems, TWareType::wtAnother},
}};

// The pay types the cash desk has choices for.
constexpr TPayTypes DeskPayTypes{TPayType::ptCash, TPayType::ptCredit, TPayType::ptDebit};

// Used when the quantity field is empty or holds 0.
constexpr int DefaultQuantity = 1;
// Used when the minutes field is empty or holds 0.
constexpr int DefaultMinutes = 5;

CashDeskPage PageOfBillType(TBillType billType)
{
    // Bill types without a page of their own, the final bill among them, open on the products
    // page.
    switch (billType) {
    case TBillType::bltCode: return CashDeskPage::Codes;
    case TBillType::bltCredit: return CashDeskPage::Credit;
    case TBillType::bltMinutes: return CashDeskPage::PrepaidTime;
    case TBillType::bltAnother: return CashDeskPage::OtherItems;
    default: return CashDeskPage::Products;
    }
}

// A typed count: digits only, empty or 0 meaning the default. Nothing for any other text or a
// count beyond the Integer range.
std::optional<int> TypedCount(QStringView text, int whenNone)
{
    // Signs and spaces are refused first, so toInt sees only digits and can fail only on overflow.
    // "" and "0" give whenNone, "007" gives 7, and "99999999999" gives nothing.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    if (text.isEmpty())
        return whenNone;
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return count == 0 ? whenNone : count;
}

// Why an amount may not be a line, as a station's amounts may not: None when it may.
CashDeskError AmountError(Currency amount)
{
    // Zero passes here; AddCredit refuses zero on its own.
    if (amount < Currency())
        return CashDeskError::NegativeAmount;
    if (!amount.fitsOneTransaction())
        return CashDeskError::AmountTooLarge;
    return CashDeskError::None;
}

TWareType WareTypeOf(const TSaleRec &line)
{
    // A line without a ware type is treated as another item.
    return line.WareType.value().value_or(TWareType::wtAnother);
}

} // namespace

CashDeskModel::CashDeskModel(TkxDataSet &dataSet, const Languages &languages, const Clock &clock, Settings settings, QObject *parent)
    : QObject(parent), m_dataSet(dataSet), m_languages(languages), m_clock(clock), m_settings(std::move(settings))
{
}

CashDeskModel::~CashDeskModel()
{
    // Hands the sales object back its earlier OnDestroy, so it does not call into this destroyed
    // model.
    Detach();
}

void CashDeskModel::Open(TSales &sales, const TSaleList &list, TBillType billType)
{
    Open(std::make_shared<SalesBill>(sales, m_dataSet, list, billType));
}

void CashDeskModel::Open(std::shared_ptr<CashDeskBill> bill)
{
    // Close undoes the hooks of any previous sale before new ones are set.
    Close();
    TSales *sales = bill->Sales();
    // A bill whose sales object is already gone leaves the desk closed, with no pages.
    if (!sales)
        return;
    m_bill = std::move(bill);
    m_sales = sales;
    // The earlier handler is kept so the new one can call it first and Detach can restore it.
    m_salesOnDestroy = sales->OnDestroy;
    // A sales object that goes away while the cash desk is open (its session ended) ends the sale.
    sales->OnDestroy = [this, previous = m_salesOnDestroy](TSales *sender) {
        if (previous)
            previous(sender);
        // The sales object is going, so clearing m_sales makes a later Detach skip touching it.
        m_sales = nullptr;
        m_bill.reset();
        m_salesOnDestroy = nullptr;
        emit closing();
    };
    // BookLines reads this flag right after booking to decide whether to close.
    sales->OnSellingComplete = [this](TSales *) { m_saleCompleted = true; };

    // Asked within the bill, so the pages follow what this bill offers.
    m_bill->Consult([this](TSales &offering) { m_wareTypes = offering.GetWareTypes(); });
    for (const auto &[page, wareType] : PageWares) {
        if (m_wareTypes.contains(wareType))
            m_pages.append(page);
    }
    // A page that is not offered is not shown, even when the bill type asks for it.
    m_firstPage = PageOfBillType(m_bill->BillType());
    // When no page at all is offered, the first page stays the one the bill type asks for.
    if (!m_pages.contains(m_firstPage) && !m_pages.isEmpty())
        m_firstPage = m_pages.first();

    // AfterLinesChanged also computes the first set of pay types.
    m_lines = m_bill->Lines();
    AfterLinesChanged();
}

void CashDeskModel::Close()
{
    Detach();
    // m_firstPage and m_wareTypes are left as they are; Open sets both anew.
    m_pages.clear();
    m_lines.clear();
    m_markedCodes.clear();
    m_timeQuote.reset();
    m_enabledPayTypes = {};
    // Every sale starts on cash.
    m_payType = TPayType::ptCash;
    m_saleCompleted = false;
}

void CashDeskModel::Detach()
{
    if (!m_sales)
        return;
    m_sales->OnSellingComplete = nullptr;
    // Restores the earlier handler and clears the kept copy in one step.
    m_sales->OnDestroy = std::exchange(m_salesOnDestroy, nullptr);
    m_sales = nullptr;
    m_bill.reset();
}

QList<ProductGroupRow> CashDeskModel::ProductGroups() const
{
    QList<ProductGroupRow> groups;
    m_dataSet.LoadProductGroups(groups);
    // A head entry with id -1 stands for all groups.
    groups.prepend({-1, m_languages.languageText(Texts::CashDesk::AllProductGroups)});
    return groups;
}

TProductList CashDeskModel::Products(int prodGrpId) const
{
    TProductList products;
    m_dataSet.LoadProductsForSale(prodGrpId, products);
    return products;
}

QList<UnsoldCodeRow> CashDeskModel::Codes() const
{
    QList<UnsoldCodeRow> codes;
    m_dataSet.LoadUnsoldCodes(codes);
    // Codes already on a line are hidden, so the list cannot offer one twice.
    codes.removeIf([this](const UnsoldCodeRow &code) { return m_markedCodes.contains(code.CodeID); });
    return codes;
}

QList<VatChoice> CashDeskModel::VatChoices() const
{
    QStringList percents;
    m_dataSet.GetTaxPercents(percents);
    // 0 is appended after every stored rate, so the list is never empty and its last entry is no
    // VAT.
    percents.append(QStringLiteral("0"));
    QList<VatChoice> choices;
    for (const QString &text : percents) {
        // The data set writes the percentages in the C locale.
        const std::optional<Currency> percent = Currency::parse(text, QLocale::c());
        // An unreadable percentage is still offered under its text, as 0.
        choices.append({text, percent.value_or(Currency())});
    }
    return choices;
}

int CashDeskModel::DefaultVatChoice() const
{
    const QList<VatChoice> choices = VatChoices();
    for (int i = 0; i < choices.size(); ++i) {
        // The first entry with the default rate wins.
        if (choices[i].Percent == m_settings.DefaultVat)
            return i;
    }
    // A default whose tax is gone: no VAT, the entry added last.
    return int(choices.size()) - 1;
}

CashDeskError CashDeskModel::CanAdd(CashDeskPage page) const
{
    if (!m_sales)
        return CashDeskError::NotOpen;
    if (!m_pages.contains(page))
        return CashDeskError::PageNotOffered;
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddProduct(const TProductRec &product, QStringView quantityText)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::Products); error != CashDeskError::None)
        return error;
    const std::optional<int> quantity = TypedCount(quantityText, DefaultQuantity);
    if (!quantity)
        return CashDeskError::InvalidNumber;
    // Saturates rather than overflows, and a saturated amount does not fit.
    const Currency amount = product.Price.get().multipliedBy(*quantity);
    if (const CashDeskError error = AmountError(amount); error != CashDeskError::None)
        return error;
    AddLine(SaleRecord(TWareType::wtProduct, product.ProdID, product.ProdName, *quantity, product.PercentVAT, amount));
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddCode(const UnsoldCodeRow &code)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::Codes); error != CashDeskError::None)
        return error;
    // Refuses a code that is already on a line of this sale.
    if (m_markedCodes.contains(code.CodeID))
        return CashDeskError::CodeNotAvailable;
    // The pick list may be older than a sale made elsewhere since: the row decides.
    TCodeItem stored;
    m_dataSet.LoadCode(code.CodeID, stored);
    if (stored.Id() != code.CodeID || stored.Sold())
        return CashDeskError::CodeNotAvailable;
    // The mark lasts until the line is removed or the desk closes. WriteCodeMarks turns it into
    // the sold flag when booking.
    m_markedCodes.insert(code.CodeID);
    // A code line has quantity 1 and no VAT, and costs the credit the code carries.
    AddLine(SaleRecord(TWareType::wtCode, stored.Id(), stored.Code(), 1, Currency(), stored.Credit()));
    return CashDeskError::None;
}

CashDeskError CashDeskModel::CalculateTime(QStringView minutesText)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::PrepaidTime); error != CashDeskError::None)
        return error;
    const std::optional<int> minutes = TypedCount(minutesText, DefaultMinutes);
    if (!minutes)
        return CashDeskError::InvalidNumber;
    TCostInfo1 quote;
    // The price comes from the sales object within this bill. AddPrepaidTime sells this quote even
    // if the minutes field has changed since.
    m_bill->Consult([&](TSales &pricing) { pricing.CalcDurationCost(*minutes, quote); });
    m_timeQuote = quote;
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddPrepaidTime()
{
    if (const CashDeskError error = CanAdd(CashDeskPage::PrepaidTime); error != CashDeskError::None)
        return error;
    // A quote of 0 minutes cannot be sold.
    if (!m_timeQuote || m_timeQuote->Minutes == 0)
        return CashDeskError::NoTimeCalculated;
    if (const CashDeskError error = AmountError(m_timeQuote->Total); error != CashDeskError::None)
        return error;
    // Sold as a credit line named by its price followed by the minutes, as in " (30 Min)".
    AddCreditLine(MoneyText(m_timeQuote->Total) + QStringLiteral(" (") + QString::number(m_timeQuote->Minutes) + QStringLiteral(" Min)"), m_timeQuote->Total);
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddCredit(Currency amount)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::Credit); error != CashDeskError::None)
        return error;
    // A zero credit line is refused, though zero is a valid amount elsewhere.
    if (amount.isZero())
        return CashDeskError::ZeroAmount;
    if (const CashDeskError error = AmountError(amount); error != CashDeskError::None)
        return error;
    AddCreditLine(MoneyText(amount), amount);
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddOtherItem(const QString &name, Currency price, Currency percentVat)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::OtherItems); error != CashDeskError::None)
        return error;
    // A name of only spaces counts as empty.
    if (name.trimmed().isEmpty())
        return CashDeskError::EmptyName;
    if (const CashDeskError error = AmountError(price); error != CashDeskError::None)
        return error;
    // -1: the line has no stored ware behind it.
    AddLine(SaleRecord(TWareType::wtAnother, -1, name, 1, percentVat, price));
    return CashDeskError::None;
}

void CashDeskModel::AddCreditLine(const QString &name, Currency amount)
{
    // Credit lines carry no VAT.
    const TSaleRec line = SaleRecord(TWareType::wtCredit, -1, name, 1, Currency(), amount);
    // Where time is sold, one purchase of time or credit is all a sale may hold.
    if (m_wareTypes.contains(TWareType::wtMinutes)) {
        for (TSaleRec &existing : m_lines) {
            if (WareTypeOf(existing) == TWareType::wtCredit) {
                existing = line;
                AfterLinesChanged();
                return;
            }
        }
    }
    AddLine(line);
}

void CashDeskModel::AddLine(const TSaleRec &line)
{
    m_lines.append(line);
    AfterLinesChanged();
}

void CashDeskModel::RemoveLine(int index)
{
    // An index outside the lines is ignored.
    if (index < 0 || index >= m_lines.size())
        return;
    const TSaleRec &line = m_lines.at(index);
    if (WareTypeOf(line) == TWareType::wtCode)
        m_markedCodes.remove(line.WareID);
    m_lines.removeAt(index);
    AfterLinesChanged();
}

QString CashDeskModel::DisplayName(int index) const
{
    const TSaleRec &line = m_lines.at(index);
    return WareDisplayName(m_languages, WareTypeOf(line), line.Quantity, line.WareName.text());
}

Currency CashDeskModel::Vat(int index) const
{
    const TSaleRec &line = m_lines.at(index);
    return VatContained(line.Amount, line.PercentVAT);
}

Currency CashDeskModel::Total() const
{
    Currency total;
    for (const TSaleRec &line : m_lines)
        total += line.Amount;
    return total;
}

Currency CashDeskModel::VatTotal() const
{
    Currency total;
    for (int i = 0; i < m_lines.size(); ++i)
        total += Vat(i);
    return total;
}

void CashDeskModel::AfterLinesChanged()
{
    // Views learn of the lines before the pay types, which depend on the new total.
    emit linesChanged();
    UpdatePayTypes();
}

void CashDeskModel::UpdatePayTypes()
{
    TPayTypes enabled;
    if (m_sales)
        m_bill->Consult([&](TSales &paid) { enabled = paid.GetPayTypes(Total()) & DeskPayTypes; });
    // A chosen pay type that is no longer allowed falls back to cash.
    const TPayType payType = enabled.contains(m_payType) ? m_payType : TPayType::ptCash;
    // The signal fires only when the set or the choice has changed.
    if (enabled == m_enabledPayTypes && payType == m_payType)
        return;
    m_enabledPayTypes = enabled;
    m_payType = payType;
    emit payTypesChanged();
}

bool CashDeskModel::setPayType(TPayType payType)
{
    // A disabled pay type is refused and the choice stays as it was.
    if (!m_enabledPayTypes.contains(payType))
        return false;
    if (payType != m_payType) {
        m_payType = payType;
        emit payTypesChanged();
    }
    return true;
}

bool CashDeskModel::CanBookAndPrint() const
{
    // Debit sales can be booked, but not booked and printed.
    return m_sales && (m_payType == TPayType::ptCash || m_payType == TPayType::ptCredit) && !m_lines.isEmpty();
}

OperationResult CashDeskModel::Book()
{
    return BookLines(false);
}

OperationResult CashDeskModel::BookAndPrint()
{
    if (!CanBookAndPrint())
        return OperationResult::failed(QStringLiteral("nothing to book and print"));
    return BookLines(true);
}

OperationResult CashDeskModel::BookLines(bool print)
{
    if (!m_sales)
        return OperationResult::failed(QStringLiteral("the cash desk is not open"));
    // Booked from a copy, so the lines on screen stay as they are when the booking fails.
    TSaleList booked = m_lines;
    const TDateTime now = m_clock.now();
    for (TSaleRec &line : booked) {
        // Every line gets the same booking time, and its paid amount is reset to zero.
        line.Date = now;
        line.PayAmount = Currency();
    }

    // Cleared first, so only a completion signalled during this booking counts.
    m_saleCompleted = false;
    // Held: a sale that ends its session takes the sales object, and with it the model's hold.
    const std::shared_ptr<CashDeskBill> bill = m_bill;
    // The code marks are written inside the booking, so they are stored with the sale or not at
    // all.
    const OperationResult result = bill->Book(m_payType, booked, [&] { WriteCodeMarks(booked); });
    if (!result)
        qWarning() << "Booking at the cash desk failed; nothing was booked:" << result.Error;
    // A receipt is printed only for a successful booking that has lines.
    if (print && result && !booked.isEmpty())
        emit printReceipt(booked);
    // Closed already when the sale took its sales object with it.
    if ((m_saleCompleted || !result) && m_sales) {
        Close();
        emit closing();
    }
    return result;
}

void CashDeskModel::WriteCodeMarks(const TSaleList &booked)
{
    for (const TSaleRec &line : booked) {
        // Only codes still marked on this desk are set sold.
        if (WareTypeOf(line) != TWareType::wtCode || !m_markedCodes.contains(line.WareID))
            continue;
        TCodeItem code;
        m_dataSet.LoadCode(line.WareID, code);
        if (code.Id() == -1)
            continue;
        code.setSold(true);
        m_dataSet.UpdateCode(code);
    }
}

QString CashDeskModel::MoneyText(Currency amount) const
{
    // Always in the console's currency format and locale, so the same amount reads the same in
    // every view.
    return amount.format(m_settings.CurrencyFormat, m_settings.Locale);
}

CashDeskError CashDeskModel::TypedMoney(QStringView text, Currency &amount) const
{
    const QStringView typed = text.trimmed();
    // Read first as a plain number in the locale, then in the currency format, so both typed
    // digits and the text MoneyText shows are accepted.
    std::optional<Currency> read = Currency::parse(typed, m_settings.Locale);
    if (!read)
        read = Currency::parse(typed, m_settings.CurrencyFormat, m_settings.Locale);
    if (!read)
        return CashDeskError::InvalidAmount;
    // The raw value has four decimal places. With 2 currency digits the unit is 100, so 1.2345
    // (raw 12345) is refused and 1.23 (raw 12300) passes. Digit settings outside 0 to 4 are
    // clamped.
    qint64 unit = 1;
    for (int digit = std::clamp(m_settings.CurrencyDigits, 0, 4); digit < 4; ++digit)
        unit *= 10;
    if (read->raw() % unit != 0)
        return CashDeskError::TooManyDecimals;
    amount = *read;
    return CashDeskError::None;
}
