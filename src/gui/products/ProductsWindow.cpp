/*
 * Manages product groups and their products through one ProductCatalogue. The groups list and the
 * products grid show the catalogue's two models, and the catalogue's current group decides which
 * products the grid holds. Every change ends in showLists, which puts the cursor on the current
 * group and on a chosen product (or the first one), sets the heading and updates the buttons. The
 * two edit dialogs are children made once, and their accepted signals reselect what was saved.
 * While the window is visible, changes to the Products table reread the grid; showWindow reloads
 * everything on each showing.
 */
#include "gui/products/ProductsWindow.h"

#include "console/MoneyFormat.h"
#include "data/TkxServerDataSet.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "gui/products/LowStockDelegate.h"
#include "gui/products/ProductEditDialog.h"
#include "gui/products/ProductGroupEditDialog.h"
#include "server/TServer.h"
#include "texts/Texts.h"

#include "ui_ProductsWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>

ProductsWindow::ProductsWindow(ConsoleContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_ui(SetUpUi<Ui::ProductsWindow>(this))
    , m_catalogue(context.dataSet, context.languages)
    , m_productEdit(new ProductEditDialog(context, m_catalogue, this))
    , m_groupEdit(new ProductGroupEditDialog(context, m_catalogue, this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    m_ui->lvGroups->setModel(&m_catalogue.Groups());
    m_ui->grProducts->setModel(&m_catalogue.Products());
    // The delegate is parented to the grid, so it is destroyed with it.
    m_ui->grProducts->setItemDelegate(new LowStockDelegate(m_ui->grProducts));
    m_ui->grProducts->verticalHeader()->hide();
    // Every column fits its contents except the name column, which takes the remaining width.
    m_ui->grProducts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->grProducts->horizontalHeader()->setSectionResizeMode(ProductsModel::NameColumn, QHeaderView::Stretch);

    // The current item, not the selection, drives the group change and the buttons.
    connect(m_ui->lvGroups->selectionModel(), &QItemSelectionModel::currentChanged, this, &ProductsWindow::groupChosen);
    connect(m_ui->grProducts->selectionModel(), &QItemSelectionModel::currentChanged, this, &ProductsWindow::updateButtons);
    // Activating a group or a product opens its edit dialog, as the Edit buttons do.
    connect(m_ui->lvGroups, &QAbstractItemView::activated, this, &ProductsWindow::editGroup);
    connect(m_ui->grProducts, &QAbstractItemView::activated, this, &ProductsWindow::editProduct);
    const struct
    {
        QAbstractButton *button;
        void (ProductsWindow::*command)();
    } buttons[] = {
        {m_ui->btnAddGroup, &ProductsWindow::addGroup},       {m_ui->btnEditGroup, &ProductsWindow::editGroup},
        {m_ui->btnDeleteGroup, &ProductsWindow::deleteGroup}, {m_ui->btnAddProduct, &ProductsWindow::addProduct},
        {m_ui->btnEditProduct, &ProductsWindow::editProduct}, {m_ui->btnDeleteProduct, &ProductsWindow::deleteProduct},
    };
    for (const auto &entry : buttons)
        connect(entry.button, &QAbstractButton::clicked, this, entry.command);
    // Insert and Delete act on the list that has the focus.
    const struct
    {
        QWidget *list;
        QKeySequence keys;
        void (ProductsWindow::*command)();
    } shortcuts[] = {
        {m_ui->lvGroups, QKeySequence(Qt::Key_Insert), &ProductsWindow::addGroup},
        {m_ui->lvGroups, QKeySequence::Delete, &ProductsWindow::deleteGroup},
        {m_ui->grProducts, QKeySequence(Qt::Key_Insert), &ProductsWindow::addProduct},
        {m_ui->grProducts, QKeySequence::Delete, &ProductsWindow::deleteProduct},
    };
    for (const auto &entry : shortcuts) {
        // Qt::WidgetShortcut makes each key act only while its own list has the focus. That way
        // Insert and Delete on the groups list and on the grid never clash.
        auto *shortcut = new QShortcut(entry.keys, entry.list, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, entry.command);
    }
    // Only a change to the Products table rereads the grid, and only while the window is visible.
    // A hidden window catches up in showWindow.
    connect(&context.dataSet, &TkxDataSet::dataChanged, this, [this](const DataChanges &changes) {
        if (isVisible() && changes.contains(QStringLiteral("Products")))
            rereadProducts();
    });
    // After a product is saved, the grid's cursor goes to that product by its key.
    connect(m_productEdit, &QDialog::accepted, this, [this] {
        showLists(m_productEdit->SavedProductId());
        m_ui->grProducts->setFocus();
    });
    connect(m_groupEdit, &QDialog::accepted, this, [this] {
        // After a group is saved, the groups list keeps the catalogue's current group and the
        // grid's cursor goes to its first product.
        showLists(0);
        m_ui->lvGroups->setFocus();
    });
    updateButtons();
}

ProductsWindow::~ProductsWindow() = default;

void ProductsWindow::showWindow()
{
    // The money format and the catalogue are refreshed on every showing, so changes made while the
    // window was hidden show up.
    applyMoneyFormat();
    m_catalogue.Reload();
    showLists(0);
    show();
    raise();
    activateWindow();
    // With no groups the focus goes to the groups list, where Insert adds a group.
    if (m_catalogue.Groups().rowCount() > 0)
        m_ui->grProducts->setFocus();
    else
        m_ui->lvGroups->setFocus();
}

void ProductsWindow::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter that reach the dialog are consumed here, so QDialog's key handling does not
    // press a default button or close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProductsWindow::addGroup()
{
    // An empty row is a new group.
    m_groupEdit->edit({});
}

void ProductsWindow::editGroup()
{
    if (const int row = currentGroupRow(); row >= 0)
        m_groupEdit->edit(m_catalogue.Groups().group(row));
}

void ProductsWindow::deleteGroup()
{
    const int row = currentGroupRow();
    if (row < 0)
        return;
    const ProductGroupRow group = m_catalogue.Groups().group(row);
    // Checked before asking, so a group that cannot be deleted shows its reason without a
    // confirmation first.
    if (const OperationResult allowed = m_catalogue.CheckDeleteGroup(group.ProdGrpID); !allowed) {
        m_context.dialogs.showError(allowed.Error);
        return;
    }
    if (!m_context.dialogs.confirm(m_catalogue.DeleteGroupQuestion(group)))
        return;
    // The lists are redrawn even after a failed delete.
    if (const OperationResult deleted = m_catalogue.DeleteGroup(group.ProdGrpID); !deleted)
        m_context.dialogs.showError(deleted.Error);
    showLists(0);
    m_ui->lvGroups->setFocus();
}

void ProductsWindow::addProduct()
{
    // Adding needs a current group; the Add Product button follows the same rule.
    if (m_catalogue.CurrentGroupId() != 0)
        m_productEdit->edit(m_catalogue.NewProduct());
}

void ProductsWindow::editProduct()
{
    if (const int row = currentProductRow(); row >= 0)
        m_productEdit->edit(m_catalogue.Products().product(row));
}

void ProductsWindow::deleteProduct()
{
    const int row = currentProductRow();
    if (row < 0)
        return;
    const ProductRow product = m_catalogue.Products().product(row);
    if (!m_context.dialogs.confirm(m_catalogue.DeleteProductQuestion(product)))
        return;
    if (const OperationResult deleted = m_catalogue.DeleteProduct(product.ProdID); !deleted)
        m_context.dialogs.showError(deleted.Error);
    // The product that took its place stays under the cursor.
    const ProductsModel &products = m_catalogue.Products();
    // The deleted row's position is kept where it can be. Deleting row 1 of 5 leaves 4 rows, and
    // min(1, 3) = 1 picks the product that moved up. Deleting row 4 of 5 gives min(4, 3) = 3, the
    // new last row. An empty grid passes 0, so no product is current.
    showLists(products.rowCount() > 0 ? products.product(std::min(row, products.rowCount() - 1)).ProdID : 0);
    m_ui->grProducts->setFocus();
}

void ProductsWindow::showLists(int prodId)
{
    // rowOf can give a negative row. In that case the groups list has no current item and the
    // heading below is empty.
    const int groupRow = m_catalogue.Groups().rowOf(m_catalogue.CurrentGroupId());
    m_ui->lvGroups->setCurrentIndex(m_catalogue.Groups().index(groupRow));
    const ProductsModel &products = m_catalogue.Products();
    // A key of 0, or one not in the grid, falls back to the first row. An empty grid gives -1, an
    // invalid index, so the grid has no cursor.
    const int productRow = products.rowOf(prodId) >= 0 ? products.rowOf(prodId) : (products.rowCount() > 0 ? 0 : -1);
    m_ui->grProducts->setCurrentIndex(products.index(productRow, ProductsModel::NameColumn));
    m_ui->lbProducts->setText(groupRow >= 0 ? m_catalogue.Groups().group(groupRow).ProdGrpName : QString());
    updateButtons();
}

void ProductsWindow::groupChosen()
{
    const int row = currentGroupRow();
    const int prodGrpId = row >= 0 ? m_catalogue.Groups().group(row).ProdGrpID : 0;
    // showLists sets the groups list's current index, which emits currentChanged back to this
    // method. This equality check ends that loop and avoids rereading the same group.
    if (prodGrpId == m_catalogue.CurrentGroupId())
        return;
    m_catalogue.setCurrentGroup(prodGrpId);
    showLists(0);
}

void ProductsWindow::rereadProducts()
{
    const int row = currentProductRow();
    const int prodId = row >= 0 ? m_catalogue.Products().product(row).ProdID : 0;
    // Setting the same group again rereads its products. The current product's key is taken first
    // so that the cursor returns to it afterwards.
    m_catalogue.setCurrentGroup(m_catalogue.CurrentGroupId());
    showLists(prodId);
}

void ProductsWindow::updateButtons()
{
    const bool group = currentGroupRow() >= 0;
    const bool product = currentProductRow() >= 0;
    m_ui->btnEditGroup->setEnabled(group);
    m_ui->btnDeleteGroup->setEnabled(group);
    // Follows the catalogue's current group rather than the groups list's cursor, matching
    // addProduct.
    m_ui->btnAddProduct->setEnabled(m_catalogue.CurrentGroupId() != 0);
    m_ui->btnEditProduct->setEnabled(product);
    m_ui->btnDeleteProduct->setEnabled(product);
}

int ProductsWindow::currentGroupRow() const
{
    const QModelIndex current = m_ui->lvGroups->currentIndex();
    // -1 means there is no current item; every command checks for it before acting.
    return current.isValid() ? current.row() : -1;
}

int ProductsWindow::currentProductRow() const
{
    const QModelIndex current = m_ui->grProducts->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ProductsWindow::applyMoneyFormat()
{
    m_catalogue.Products().setMoneyFormat(MoneyFormat::of(m_context.server).pattern(), m_context.server.Locale());
}

void ProductsWindow::applyTexts()
{
    setWindowTitle(m_texts.text(Texts::Products::Caption));
    m_ui->lbGroups->setText(m_texts.text(Texts::Products::GroupsHeading));
    m_ui->btnAddGroup->setText(m_texts.text(Texts::Products::AddGroupButton));
    m_ui->btnEditGroup->setText(m_texts.text(Texts::Products::EditGroupButton));
    m_ui->btnDeleteGroup->setText(m_texts.text(Texts::Products::DeleteGroupButton));
    m_ui->btnAddProduct->setText(m_texts.text(Texts::Products::AddProductButton));
    m_ui->btnEditProduct->setText(m_texts.text(Texts::Products::EditProductButton));
    m_ui->btnDeleteProduct->setText(m_texts.text(Texts::Products::DeleteProductButton));
    m_ui->btnClose->setText(m_texts.text(Texts::Products::CloseButton));
    // The column titles and the low-stock hint go to the model, so the grid's headers follow the
    // language too.
    m_catalogue.Products().setTexts({m_texts.text(Texts::Products::NameColumn), m_texts.text(Texts::Products::PriceColumn),
                                     m_texts.text(Texts::Products::StockColumn), m_texts.text(Texts::Products::WarningLevelColumn),
                                     m_texts.text(Texts::Products::VatColumn), m_texts.text(Texts::Products::ShowColumn)},
                                    m_texts.text(Texts::Products::LowStockHint));
}
