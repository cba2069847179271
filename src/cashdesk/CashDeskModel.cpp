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

constexpr int DefaultQuantity = 1;
constexpr int DefaultMinutes = 5;

CashDeskPage PageOfBillType(TBillType BillType)
{
    switch (BillType) {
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

TWareType WareTypeOf(const TSaleRec &Line)
{
    return Line.WareType.value().value_or(TWareType::wtAnother);
}

} // namespace

CashDeskModel::CashDeskModel(TkxDataSet &dataSet, const Languages &languages, const Clock &clock, Settings settings, QObject *parent)
    : QObject(parent), m_dataSet(dataSet), m_languages(languages), m_clock(clock), m_settings(std::move(settings))
{
}

CashDeskModel::~CashDeskModel()
{
    Detach();
}

void CashDeskModel::Open(TSales &Sales, const TSaleList &List, TBillType BillType)
{
    Open(std::make_shared<SalesBill>(Sales, m_dataSet, List, BillType));
}

void CashDeskModel::Open(std::shared_ptr<CashDeskBill> Bill)
{
    Close();
    TSales *sales = Bill->Sales();
    if (!sales)
        return;
    m_bill = std::move(Bill);
    m_sales = sales;
    m_salesOnDestroy = sales->OnDestroy;
    // A sales object that goes away while the cash desk is open (its session ended) ends the sale.
    sales->OnDestroy = [this, previous = m_salesOnDestroy](TSales *sender) {
        if (previous)
            previous(sender);
        m_sales = nullptr;
        m_bill.reset();
        m_salesOnDestroy = nullptr;
        emit closing();
    };
    sales->OnSellingComplete = [this](TSales *) { m_saleCompleted = true; };

    m_bill->Consult([this](TSales &offering) { m_wareTypes = offering.GetWareTypes(); });
    for (const auto &[page, wareType] : PageWares) {
        if (m_wareTypes.contains(wareType))
            m_pages.append(page);
    }
    // A page that is not offered is not shown, even when the bill type asks for it.
    m_firstPage = PageOfBillType(m_bill->BillType());
    if (!m_pages.contains(m_firstPage) && !m_pages.isEmpty())
        m_firstPage = m_pages.first();

    m_lines = m_bill->Lines();
    AfterLinesChanged();
}

void CashDeskModel::Close()
{
    Detach();
    m_pages.clear();
    m_lines.clear();
    m_markedCodes.clear();
    m_timeQuote.reset();
    m_enabledPayTypes = {};
    m_payType = TPayType::ptCash;
    m_saleCompleted = false;
}

void CashDeskModel::Detach()
{
    if (!m_sales)
        return;
    m_sales->OnSellingComplete = nullptr;
    m_sales->OnDestroy = std::exchange(m_salesOnDestroy, nullptr);
    m_sales = nullptr;
    m_bill.reset();
}

QList<ProductGroupRow> CashDeskModel::ProductGroups() const
{
    QList<ProductGroupRow> groups;
    m_dataSet.LoadProductGroups(groups);
    groups.prepend({-1, m_languages.LanguageText(Texts::CashDesk::AllProductGroups)});
    return groups;
}

TProductList CashDeskModel::Products(int ProdGrpID) const
{
    TProductList products;
    m_dataSet.LoadProductsForSale(ProdGrpID, products);
    return products;
}

QList<UnsoldCodeRow> CashDeskModel::Codes() const
{
    QList<UnsoldCodeRow> codes;
    m_dataSet.LoadUnsoldCodes(codes);
    codes.removeIf([this](const UnsoldCodeRow &code) { return m_markedCodes.contains(code.CodeID); });
    return codes;
}

QList<VatChoice> CashDeskModel::VatChoices() const
{
    QStringList percents;
    m_dataSet.GetTaxPercents(percents);
    percents.append(QStringLiteral("0"));
    QList<VatChoice> choices;
    for (const QString &text : percents) {
        // The data set writes the percentages in the C locale.
        const std::optional<Currency> percent = Currency::parse(text, QLocale::c());
        choices.append({text, percent.value_or(Currency())});
    }
    return choices;
}

int CashDeskModel::DefaultVatChoice() const
{
    const QList<VatChoice> choices = VatChoices();
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].Percent == m_settings.DefaultVat)
            return i;
    }
    // A default whose tax is gone: no VAT, the entry added last.
    return int(choices.size()) - 1;
}

CashDeskError CashDeskModel::CanAdd(CashDeskPage Page) const
{
    if (!m_sales)
        return CashDeskError::NotOpen;
    if (!m_pages.contains(Page))
        return CashDeskError::PageNotOffered;
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddProduct(const TProductRec &Product, QStringView QuantityText)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::Products); error != CashDeskError::None)
        return error;
    const std::optional<int> quantity = TypedCount(QuantityText, DefaultQuantity);
    if (!quantity)
        return CashDeskError::InvalidNumber;
    AddLine(SaleRecord(TWareType::wtProduct, Product.ProdID, Product.ProdName, *quantity, Product.PercentVAT,
                    Product.Price.get().multipliedBy(*quantity)));
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddCode(const UnsoldCodeRow &Code)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::Codes); error != CashDeskError::None)
        return error;
    if (m_markedCodes.contains(Code.CodeID))
        return CashDeskError::CodeNotAvailable;
    // The pick list may be older than a sale made elsewhere since: the row decides.
    TCodeItem stored;
    m_dataSet.LoadCode(Code.CodeID, stored);
    if (stored.Id() != Code.CodeID || stored.Sold())
        return CashDeskError::CodeNotAvailable;
    m_markedCodes.insert(Code.CodeID);
    AddLine(SaleRecord(TWareType::wtCode, stored.Id(), stored.Code(), 1, Currency(), stored.Credit()));
    return CashDeskError::None;
}

CashDeskError CashDeskModel::CalculateTime(QStringView MinutesText)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::PrepaidTime); error != CashDeskError::None)
        return error;
    const std::optional<int> minutes = TypedCount(MinutesText, DefaultMinutes);
    if (!minutes)
        return CashDeskError::InvalidNumber;
    TCostInfo1 quote;
    m_bill->Consult([&](TSales &pricing) { pricing.CalcDurationCost(*minutes, quote); });
    m_timeQuote = quote;
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddPrepaidTime()
{
    if (const CashDeskError error = CanAdd(CashDeskPage::PrepaidTime); error != CashDeskError::None)
        return error;
    if (!m_timeQuote || m_timeQuote->Minutes == 0)
        return CashDeskError::NoTimeCalculated;
    AddCreditLine(Money(m_timeQuote->Total) + QStringLiteral(" (") + QString::number(m_timeQuote->Minutes) + QStringLiteral(" Min)"), m_timeQuote->Total);
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddCredit(Currency Amount)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::Credit); error != CashDeskError::None)
        return error;
    if (Amount.isZero())
        return CashDeskError::ZeroAmount;
    AddCreditLine(Money(Amount), Amount);
    return CashDeskError::None;
}

CashDeskError CashDeskModel::AddOtherItem(const QString &Name, Currency Price, Currency PercentVAT)
{
    if (const CashDeskError error = CanAdd(CashDeskPage::OtherItems); error != CashDeskError::None)
        return error;
    if (Name.trimmed().isEmpty())
        return CashDeskError::EmptyName;
    AddLine(SaleRecord(TWareType::wtAnother, -1, Name, 1, PercentVAT, Price));
    return CashDeskError::None;
}

void CashDeskModel::AddCreditLine(const QString &Name, Currency Amount)
{
    const TSaleRec line = SaleRecord(TWareType::wtCredit, -1, Name, 1, Currency(), Amount);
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

void CashDeskModel::AddLine(const TSaleRec &Line)
{
    m_lines.append(Line);
    AfterLinesChanged();
}

void CashDeskModel::RemoveLine(int Index)
{
    if (Index < 0 || Index >= m_lines.size())
        return;
    const TSaleRec &line = m_lines.at(Index);
    if (WareTypeOf(line) == TWareType::wtCode)
        m_markedCodes.remove(line.WareID);
    m_lines.removeAt(Index);
    AfterLinesChanged();
}

QString CashDeskModel::DisplayName(int Index) const
{
    const TSaleRec &line = m_lines.at(Index);
    return WareDisplayName(m_languages, WareTypeOf(line), line.Quantity, line.WareName.text());
}

Currency CashDeskModel::Vat(int Index) const
{
    const TSaleRec &line = m_lines.at(Index);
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
    emit linesChanged();
    UpdatePayTypes();
}

void CashDeskModel::UpdatePayTypes()
{
    TPayTypes enabled;
    if (m_sales)
        m_bill->Consult([&](TSales &paid) { enabled = paid.GetPayTypes(Total()) & DeskPayTypes; });
    const TPayType payType = enabled.contains(m_payType) ? m_payType : TPayType::ptCash;
    if (enabled == m_enabledPayTypes && payType == m_payType)
        return;
    m_enabledPayTypes = enabled;
    m_payType = payType;
    emit payTypesChanged();
}

bool CashDeskModel::setPayType(TPayType PayType)
{
    if (!m_enabledPayTypes.contains(PayType))
        return false;
    if (PayType != m_payType) {
        m_payType = PayType;
        emit payTypesChanged();
    }
    return true;
}

bool CashDeskModel::CanBookAndPrint() const
{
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

OperationResult CashDeskModel::BookLines(bool Print)
{
    if (!m_sales)
        return OperationResult::failed(QStringLiteral("the cash desk is not open"));
    TSaleList booked = m_lines;
    const TDateTime now = m_clock.now();
    for (TSaleRec &line : booked) {
        line.Date = now;
        line.PayAmount = Currency();
    }

    m_saleCompleted = false;
    // Held: a sale that ends its session takes the sales object, and with it the model's hold.
    const std::shared_ptr<CashDeskBill> bill = m_bill;
    const OperationResult result = bill->Book(m_payType, booked, [&] { WriteCodeMarks(booked); });
    if (!result)
        qWarning() << "Booking at the cash desk failed; nothing was booked:" << result.Error;
    if (Print && result && !booked.isEmpty())
        emit printReceipt(booked);
    // Closed already when the sale took its sales object with it.
    if ((m_saleCompleted || !result) && m_sales) {
        Close();
        emit closing();
    }
    return result;
}

void CashDeskModel::WriteCodeMarks(const TSaleList &Booked)
{
    for (const TSaleRec &line : Booked) {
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

QString CashDeskModel::Money(Currency Amount) const
{
    return Amount.format(m_settings.CurrencyFormat, m_settings.Locale);
}
