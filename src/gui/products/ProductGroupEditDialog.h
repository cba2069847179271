#pragma once

#include "data/DataRecords.h"
#include "gui/common/WindowTexts.h"

#include <QDialog>

#include <memory>

class ProductCatalogue;
struct ConsoleContext;

namespace Ui {
class ProductGroupEditDialog;
}

// The product group's edit dialog: its name. OK stores the group through the catalogue, or tells
// why it cannot and stays open; Cancel changes nothing.
class ProductGroupEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductGroupEditDialog)

public:
    ProductGroupEditDialog(ConsoleContext &context, ProductCatalogue &catalogue, QWidget *parent = nullptr);
    ~ProductGroupEditDialog() override;

    // Opens window-modal on the group (ProdGrpID 0 for a new one) with its name selected.
    void edit(const ProductGroupRow &group);
    void save();

private:
    void applyTexts();

    ConsoleContext &m_context;
    ProductCatalogue &m_catalogue;
    std::unique_ptr<Ui::ProductGroupEditDialog> m_ui;
    ProductGroupRow m_group;
    WindowTexts m_texts;
};
