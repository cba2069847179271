// The products window and its edit dialogs over a server running in this process, driven from the
// keyboard with the operator's answers given by the test; and the window and the low-stock notice
// as the console's main window offers them.

#include "gui/products/ProductsWindow.h"

#include "gui/ConsoleFixture.h"

#include "cashdesk/ProductRules.h"
#include "cashdesk/ProductsModel.h"
#include "console/MoneyFormat.h"
#include "data/TkxServerDataSet.h"
#include "data/WriteBatch.h"
#include "gui/ConsoleWindows.h"
#include "gui/main/MainWindow.h"
#include "texts/Texts.h"

#include "common/Money.h"
#include "common/QtPrinters.h"
#include "server/TestStation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts in English. Confirmation questions are answered Yes unless a test changes
// `dialogs.answer`.
class ProductsWindowTest : public ConsoleFixture
{
protected:
    ProductsWindowTest()
    {
        setLanguage("English");
        dialogs.answer = TDialogResult::drYes;
    }

    template<typename Widget>
    Widget *child(QWidget *parent, const char *name)
    {
        // A missing child records a failure naming it, and null is returned.
        auto *found = parent->findChild<Widget *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListView *groups() { return child<QListView>(&window, "lvGroups"); }
    QTableView *products() { return child<QTableView>(&window, "grProducts"); }
    QDialog *productEdit() { return child<QDialog>(&window, "frmEditProduct"); }
    QDialog *groupEdit() { return child<QDialog>(&window, "frmEditProductGroup"); }
    QLineEdit *field(QDialog *dialog, const char *name) { return child<QLineEdit>(dialog, name); }
    // The text is looked up in the current language, so expectations follow setLanguage.
    QString text(TextId id) { return runtime.languages().languageText(id); }
    // Amounts are formatted in the server's locale, so the typed price matches the text the dialog
    // shows when reopened.
    QString amount(double value) { return ProductRules::amountText(Currency::fromDouble(value), server().Locale()); }
    QString cell(int row, int column) { return products()->model()->index(row, column).data().toString(); }

    // A key pressed in a list of the window, once it is the active window again (its shortcuts
    // act only then); waits for the platform's activation, which the offscreen platform does
    // after a dialog has closed.
    void press(QWidget *list, Qt::Key key)
    {
        list->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(list->window())) << "waited for the window to become active";
        // Focus is set after activation so that the list's keyboard handling receives the key.
        list->setFocus();
        QTest::keyClick(list, key);
    }
    // Types the name into the open group dialog and presses Enter.
    void enterGroup(const QString &name)
    {
        field(groupEdit(), "edName")->setText(name);
        // Return in the name field accepts the group dialog, just as OK would.
        QTest::keyClick(field(groupEdit(), "edName"), Qt::Key_Return);
    }
    void addGroup(const QString &name)
    {
        // Insert in the groups list opens the group dialog.
        press(groups(), Qt::Key_Insert);
        enterGroup(name);
    }
    // Opens a new product from the products list and types it in.
    void typeProduct(const QString &name, const QString &price, const QString &stock)
    {
        // The product dialog is left open. Callers then press OK, Return or Escape, which lets
        // tests check refused entries.
        press(products(), Qt::Key_Insert);
        EXPECT_TRUE(productEdit()->isVisible());
        field(productEdit(), "edName")->setText(name);
        field(productEdit(), "edPrice")->setText(price);
        field(productEdit(), "edStock")->setText(stock);
    }
    void pressOk(QDialog *dialog) { QTest::mouseClick(child<QPushButton>(dialog, "btnOk"), Qt::LeftButton); }

    ProductsWindow window{context};
};

TEST_F(ProductsWindowTest, AGroupAndAProductAreAddedAndThePriceEditedFromTheKeyboard)
{
    window.showWindow();
    EXPECT_EQ(window.objectName(), QStringLiteral("frmProducts"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Products"));
    // An existing comment already covers why the groups list has focus here.
    EXPECT_EQ(window.focusWidget(), groups()); // nothing to list yet

    addGroup(QStringLiteral("Drinks"));
    EXPECT_FALSE(groupEdit()->isVisible());
    ASSERT_EQ(groups()->model()->rowCount(), 1);
    EXPECT_EQ(groups()->currentIndex().data().toString(), QStringLiteral("Drinks"));
    // The label above the products names the current group.
    EXPECT_EQ(child<QLabel>(&window, "lbProducts")->text(), QStringLiteral("Drinks"));

    typeProduct(QStringLiteral("Cola"), amount(2.5), QStringLiteral("24"));
    EXPECT_EQ(productEdit()->windowTitle(), QStringLiteral("Product"));
    // A new product starts in the current group and is set to be shown.
    EXPECT_EQ(child<QComboBox>(productEdit(), "cbGroup")->currentText(), QStringLiteral("Drinks"));
    EXPECT_TRUE(child<QCheckBox>(productEdit(), "chShow")->isChecked());
    pressOk(productEdit());
    EXPECT_FALSE(productEdit()->isVisible());
    ASSERT_EQ(products()->model()->rowCount(), 1);
    // After OK, focus moves to the products list, and the new product becomes its current row.
    EXPECT_EQ(window.focusWidget(), products());
    EXPECT_EQ(products()->currentIndex().row(), 0);
    EXPECT_EQ(cell(0, ProductsModel::StockColumn), QStringLiteral("24"));

    // Enter edits the current product; its fields show it as stored.
    press(products(), Qt::Key_Return);
    ASSERT_TRUE(productEdit()->isVisible());
    EXPECT_EQ(field(productEdit(), "edPrice")->text(), amount(2.5));
    field(productEdit(), "edPrice")->setText(amount(2.7));
    QTest::keyClick(field(productEdit(), "edPrice"), Qt::Key_Return);
    EXPECT_FALSE(productEdit()->isVisible());
    // The price cell is formatted with the server's MoneyFormat. A price of 2.7 is therefore
    // compared as money(2.7), not as typed text.
    EXPECT_EQ(cell(0, ProductsModel::PriceColumn), MoneyFormat::of(server()).text(money(2.7)));
    // Stations asking now get the new price.
    TProductList offered;
    // Reading back through the data set shows the stored price, not only what the model displays.
    runtime.dataSet().GetProductList(offered);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].Price.get(), money(2.7));
    // No dialog was shown, so nothing along the way was refused.
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ProductsWindowTest, AnInvalidEntryIsRefusedWithItsReasonAndTheFocusOnItsField)
{
    window.showWindow();
    addGroup(QStringLiteral("Drinks"));
    // A negative stock is refused: an error dialog, the product dialog still open, and focus on
    // the stock field.
    typeProduct(QStringLiteral("Cola"), amount(2.5), QStringLiteral("-4"));
    pressOk(productEdit());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, text(Texts::Products::InvalidStock));
    EXPECT_EQ(dialogs.shown[0].kind, TDialogKind::dtError);
    EXPECT_TRUE(productEdit()->isVisible());
    EXPECT_EQ(productEdit()->focusWidget(), field(productEdit(), "edStock"));

    field(productEdit(), "edStock")->setText(QStringLiteral("4"));
    // Once the stock is valid, a name of spaces alone is refused next, and focus moves to the name
    // field.
    field(productEdit(), "edName")->setText(QStringLiteral("   "));
    pressOk(productEdit());
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("Please enter a name for the product."));
    EXPECT_EQ(productEdit()->focusWidget(), field(productEdit(), "edName"));
    QTest::keyClick(productEdit(), Qt::Key_Escape);
    EXPECT_FALSE(productEdit()->isVisible());
    // Escape discards the dialog, and nothing reaches the Products table.
    EXPECT_EQ(count("Products"), 0);

    press(groups(), Qt::Key_Insert);
    enterGroup(QStringLiteral(" "));
    EXPECT_EQ(dialogs.shown.last().text, text(Texts::Products::EmptyGroupName));
    EXPECT_TRUE(groupEdit()->isVisible());
    // The count is 1 from the earlier "Drinks"; the space-only name added nothing.
    EXPECT_EQ(count("ProductGrps"), 1);
}

TEST_F(ProductsWindowTest, DeletingAsksFirstAndAGroupHoldingProductsStays)
{
    window.showWindow();
    addGroup(QStringLiteral("Snacks"));
    typeProduct(QStringLiteral("Crisps"), amount(1.8), QStringLiteral("10"));
    pressOk(productEdit());
    // The log is emptied so the counts below start after the setup.
    dialogs.shown.clear();

    // With the answer No, the product stays after the question.
    dialogs.answer = TDialogResult::drNo;
    press(products(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("The product \"Crisps\" will be deleted. Do you want to continue?"));
    EXPECT_EQ(dialogs.shown[0].kind, TDialogKind::dtQuestion);
    EXPECT_EQ(products()->model()->rowCount(), 1);

    // The group is not asked about while it holds the product.
    press(groups(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.shown.last().text, text(Texts::Products::GroupHoldsProducts));
    EXPECT_EQ(dialogs.shown.last().kind, TDialogKind::dtError);

    dialogs.answer = TDialogResult::drYes;
    press(products(), Qt::Key_Delete);
    EXPECT_EQ(products()->model()->rowCount(), 0);
    // With the list empty, the delete button is disabled.
    EXPECT_FALSE(child<QPushButton>(&window, "btnDeleteProduct")->isEnabled());
    press(groups(), Qt::Key_Delete);
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("The product group \"Snacks\" will be deleted. Do you want to continue?"));
    EXPECT_EQ(groups()->model()->rowCount(), 0);
    // With no group left, a product cannot be added.
    EXPECT_FALSE(child<QPushButton>(&window, "btnAddProduct")->isEnabled());
    EXPECT_EQ(count("ProductGrps"), 0);
}

TEST_F(ProductsWindowTest, ProductsAtOrBelowTheirWarningLevelAreMarked)
{
    sql("INSERT INTO ProductGrps (ProdGrpID, ProdGrpName) VALUES (1, 'Drinks')");
    sql("INSERT INTO Products (ProdGrpID, TaxID, ProdName, Price, Quantity, WarningQuantity, Show) VALUES"
        " (1, 1, 'Cola', 25000, 12, 3, 1), (1, 1, 'Water', 15000, 3, 3, 1)");
    window.resize(760, 360);
    window.showWindow();
    ASSERT_EQ(products()->model()->rowCount(), 2);
    EXPECT_FALSE(products()->model()->index(0, 0).data(ProductsModel::LowStockRole).toBool());
    EXPECT_TRUE(products()->model()->index(1, 0).data(ProductsModel::LowStockRole).toBool());
    EXPECT_EQ(products()->model()->index(1, ProductsModel::StockColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("The stock is at or below its warning level of 3."));

    // The marked row is drawn on the warning colour, the other one not.
    products()->clearSelection();
    // Selection and the current cell are cleared so that highlighting does not cover the
    // background being sampled.
    products()->setCurrentIndex({});
    const QImage drawn = products()->viewport()->grab().toImage();
    const auto background = [&](int row) {
        const QRect cell = products()->visualRect(products()->model()->index(row, ProductsModel::NameColumn));
        // The sample is taken 2 pixels in from the name cell's right edge, at mid height.
        return drawn.pixelColor(cell.right() - 2, cell.center().y());
    };
    EXPECT_EQ(background(1), QColor(255, 226, 222));
    EXPECT_NE(background(0), QColor(255, 226, 222));

    // A sale while the window is open: the stock shown follows, marked once at the level.
    products()->setCurrentIndex(products()->model()->index(1, 0));
    {
        // The sale runs inside a batch. The checks below come after the batch's scope has closed.
        const WriteBatch sale(&runtime.dataSet());
        runtime.dataSet().TakeFromStock(1, 9);
    }
    // Taking 9 from product 1 leaves 3, equal to its warning level of 3, so it is marked. The
    // current row stays where it was set.
    EXPECT_EQ(cell(0, ProductsModel::StockColumn), QStringLiteral("3"));
    EXPECT_TRUE(products()->model()->index(0, 0).data(ProductsModel::LowStockRole).toBool());
    EXPECT_EQ(products()->currentIndex().row(), 1);
}

TEST_F(ProductsWindowTest, TheMainWindowOpensItAndNamesProductsThatSalesTookDownToTheirWarningLevel)
{
    ConsoleWindows windows(runtime, clock, true);
    MainWindow &main = windows.mainWindow();
    main.show();
    // ready() is polled with events processed, so the window's start-up work can finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.ready(); }, TestStation::TimeoutMs));
    QAction *openProducts = main.findChild<QAction *>(QStringLiteral("miProducts"));
    ASSERT_TRUE(openProducts->isEnabled());
    openProducts->trigger();
    auto *productsWindow = main.findChild<ProductsWindow *>(QStringLiteral("frmProducts"));
    ASSERT_NE(productsWindow, nullptr);
    EXPECT_TRUE(productsWindow->isVisible());

    auto *notice = main.findChild<QLabel *>(QStringLiteral("lbLowStock"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isHidden());
    // Crisps starts with 4 against a warning level of 2. Taking 3 leaves 1, which is at or below
    // 2, so the notice appears.
    sql("INSERT INTO Products (ProdID, ProdGrpID, TaxID, ProdName, Quantity, WarningQuantity, Show) VALUES (5, 1, 1, 'Crisps', 4, 2, 1)");
    {
        const WriteBatch sale(&runtime.dataSet());
        runtime.dataSet().TakeFromStock(5, 3);
    }
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text(), QStringLiteral("Low stock: Crisps (1 left)"));
    // The notice's text follows the language change without another sale.
    setLanguage("Deutsch");
    EXPECT_EQ(notice->text(), QStringLiteral("Bestand niedrig: Crisps (noch 1)"));
}

} // namespace
