#pragma once

#include <QTimer>
#include <QToolButton>

// A page button: marked with a bar while its page is shown, and able to blink to draw the
// operator's eye to its page, lighting up and dimming twice a second until setBlinking(false).
class BlinkButton final : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool blinking READ blinking WRITE setBlinking)

public:
    explicit BlinkButton(QWidget *parent = nullptr);

    bool blinking() const { return m_timer.isActive(); }
    void setBlinking(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    bool m_lit = false;
};
