#pragma once

#include "cashdesk/ProductCatalogue.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <memory>

class ProductEditDialog;
class ProductGroupEditDialog;
struct ConsoleContext;

namespace Ui {
class ProductsWindow;
}

// The products window: the product groups beside the products of the group chosen, each added
// (Insert), edited (Enter) and deleted (Delete, after the question) in the list that has the
// focus, or with the buttons. Products whose stock is at or below their warning level are marked,
// and the stock shown follows the sales while the window is open.
// It is made once and shown on demand, not modal.
class ProductsWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductsWindow)

public:
    explicit ProductsWindow(ConsoleContext &context, QWidget *parent = nullptr);
    ~ProductsWindow() override;

    // Reads the lists again and shows the window with the focus on the products, or on the groups
    // while there are none.
    void showWindow();

    void addGroup();
    void editGroup();
    void deleteGroup();
    void addProduct();
    void editProduct();
    void deleteProduct();

protected:
    // Enter edits in the lists and goes no further: the window has no default button, and the
    // dialog's search for one would find the edit dialog's that it has just opened.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyTexts();
    void applyMoneyFormat();
    // Shows the catalogue's current group as chosen, and the product of that key (else the first)
    // as current among its products.
    void showLists(int prodId);
    void groupChosen();
    // Reads the current group's products again, the current one staying current.
    void rereadProducts();
    void updateButtons();
    int currentGroupRow() const;
    int currentProductRow() const;

    ConsoleContext &m_context;
    std::unique_ptr<Ui::ProductsWindow> m_ui;
    ProductCatalogue m_catalogue;
    ProductEditDialog *m_productEdit;
    ProductGroupEditDialog *m_groupEdit;
    WindowTexts m_texts;
};
