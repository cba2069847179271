#pragma once

#include <memory>

// A window's Designer form, set up on the window: for the member initialiser, so that members made
// after it (WindowTexts, which applies its texts at once) find the form's widgets in place.
template<typename Ui, typename Window>
std::unique_ptr<Ui> SetUpUi(Window *window)
{
    auto ui = std::make_unique<Ui>();
    ui->setupUi(window);
    return ui;
}
