/*
 * Edits a product group's name. edit keeps a copy of the whole row in m_group and opens the
 * dialog. save writes the edited name into a copy of that row and hands it to SaveGroup, so the
 * row's other fields pass through unchanged.
 */
#include "gui/products/ProductGroupEditDialog.h"

#include "cashdesk/ProductCatalogue.h"
#include "gui/common/ConsoleContext.h"
#include "gui/common/SetUpUi.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "texts/Texts.h"

#include "ui_ProductGroupEditDialog.h"

ProductGroupEditDialog::ProductGroupEditDialog(ConsoleContext &context, ProductCatalogue &catalogue, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_catalogue(catalogue)
    , m_ui(SetUpUi<Ui::ProductGroupEditDialog>(this))
    , m_texts(context.languages, context.notifications, [this] { applyTexts(); })
{
    connect(m_ui->btnOk, &QPushButton::clicked, this, &ProductGroupEditDialog::save);
}

ProductGroupEditDialog::~ProductGroupEditDialog() = default;

void ProductGroupEditDialog::edit(const ProductGroupRow &group)
{
    m_group = group;
    m_ui->edName->setText(group.ProdGrpName);
    m_ui->edName->selectAll();
    m_ui->edName->setFocus();
    // Window-modal; returns at once, and a caller learns of a save through accepted.
    open();
}

void ProductGroupEditDialog::save()
{
    // A copy, so a refused save leaves m_group as edit set it, and a second attempt starts from
    // the same row.
    ProductGroupRow group = m_group;
    group.ProdGrpName = m_ui->edName->text();
    // On refusal the catalogue's error is shown and the dialog stays open with the focus back on
    // the name.
    if (const OperationResult result = m_catalogue.SaveGroup(group); !result) {
        m_context.dialogs.showError(result.Error);
        m_ui->edName->setFocus();
        return;
    }
    accept();
}

void ProductGroupEditDialog::applyTexts()
{
    setWindowTitle(m_texts.text(Texts::ProductGroupEdit::Caption));
    m_ui->lbName->setText(m_texts.text(Texts::ProductGroupEdit::NameLabel));
    m_ui->btnOk->setText(m_texts.text(Texts::ProductGroupEdit::OkButton));
    m_ui->btnCancel->setText(m_texts.text(Texts::ProductGroupEdit::CancelButton));
}
