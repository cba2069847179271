#pragma once

#include "base/Enums.h"
#include "cashdesk/CashDeskModel.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class CashDeskBill;
class CashDeskLinesModel;
class CashDeskPickModel;
class QLabel;
class QRadioButton;
class ReceiptPrinting;
class TSales;
struct ConsoleContext;

namespace Ui {
class CashDeskWindow;
}

// The cash desk: the window over CashDeskModel, in which the operator composes a sale page by page
// (products, codes, prepaid time, top-up, other items), chooses how it is paid and books it. It is
// made once and opened for each sale, window-modal and without waiting (open() returns at once), so
// that the stations are served while it is open.
//
// Made for the keyboard: F2 to F6 switch the pages, Enter adds what the page holds ("Berechnen"
// in the minutes field), F8 goes to the lines (Delete removes one), F9 or Ctrl+Enter books, F10
// books and prints, Escape cancels. Focus is where the next keystroke goes: on "Buchen" when the
// sale comes with its lines (a station's bill books with Enter), else in the first page's field.
// An entry the cash desk refuses is told beside its field and adds nothing; a booking that fails
// is told through the operator's dialogs and books nothing.
class CashDeskWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CashDeskWindow)

public:
    // The window's title in the current language.
    using Caption = std::function<QString(const Languages &languages)>;

    // printer: where "Buchen und Beleg drucken" sends the receipt; none: the receipt is only logged.
    CashDeskWindow(ConsoleContext &context, ReceiptPrinting *printer, QWidget *parent = nullptr);
    ~CashDeskWindow() override;

    // Opens the window on the bill; false (and nothing shows) when its sales object is gone.
    bool openOn(std::shared_ptr<CashDeskBill> bill, Caption caption);
    // The same for a sales object of the console's own, starting without lines.
    bool openOn(TSales &sales, TBillType billType, Caption caption);

    const CashDeskModel &model() const { return m_model; }
    // The stations whose bills wait for this sale to end, told below the totals.
    void setWaiting(const QStringList &stations);

    // Cancelling lets go of the sale without booking.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool afterOpen(Caption caption);
    void applyTexts();
    void showPage(CashDeskPage page);
    CashDeskPage currentPage() const;
    // A page's tab, where its input starts and where it tells why an entry was refused.
    struct PageWidgets
    {
        QWidget *tab;
        QWidget *entry;
        QLabel *error;
    };
    PageWidgets widgetsOf(CashDeskPage page) const;
    // Runs what Enter does on the page shown.
    void enterOnPage();
    // Tells why an entry was refused beside the page's fields; true when it was taken.
    bool told(CashDeskPage page, CashDeskError error);
    bool toldText(CashDeskPage page, const QString &error);
    QString errorText(CashDeskError error) const;

    void addProduct();
    void addCode();
    void calculateTime();
    void addTime();
    void addCredit();
    void addItem();
    void removeLine();
    void book(bool print);

    void fillChoices();
    void showProducts();
    void showLines();
    void showPayTypes();
    void printReceipt(const TSaleList &lines);
    std::array<std::pair<QRadioButton *, TPayType>, 3> payChoices() const;

    ConsoleContext &m_context;
    ReceiptPrinting *m_printer;
    std::unique_ptr<Ui::CashDeskWindow> m_ui;
    CashDeskModel m_model;
    CashDeskLinesModel *m_lines;
    CashDeskPickModel *m_products;
    CashDeskPickModel *m_codes;
    Caption m_caption;
    QStringList m_waiting;
    // While a booking runs the sale's end waits for its result to be told.
    bool m_booking = false;
    bool m_closeAfterBooking = false;
    WindowTexts m_texts;
};
