#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class SplashWindow;
}

// What the operator sees while the console starts: the product's name, what it is, its version
// (the application's, when one is set) and the step of the start under way.
class SplashWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)

public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;

    void showStatus(const QString &text);

private:
    std::unique_ptr<Ui::SplashWindow> m_ui;
};
