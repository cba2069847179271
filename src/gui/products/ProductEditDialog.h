#pragma once

#include "data/DataRecords.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <memory>

class ProductCatalogue;
struct ConsoleContext;
struct TextId;

namespace Ui {
class ProductEditDialog;
}

// The product's edit dialog: name, group, stock, warning level, purchase price, VAT rate, sale
// price and whether it is offered for sale. OK stores the product through the catalogue, or tells
// why it cannot, with the focus on the field at fault, and stays open; Cancel changes nothing.
class ProductEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductEditDialog)

public:
    ProductEditDialog(ConsoleContext &context, ProductCatalogue &catalogue, QWidget *parent = nullptr);
    ~ProductEditDialog() override;

    // Opens window-modal on the product (ProdID 0 for a new one) with the focus on its name.
    void edit(const ProductRow &product);
    void save();
    // The key of the product the last OK stored.
    int SavedProductId() const { return m_savedProductId; }

private:
    void applyTexts();
    void focusFieldOf(TextId refusal);

    ConsoleContext &m_context;
    ProductCatalogue &m_catalogue;
    std::unique_ptr<Ui::ProductEditDialog> m_ui;
    int m_prodId = 0;
    int m_savedProductId = 0;
    WindowTexts m_texts;
};
