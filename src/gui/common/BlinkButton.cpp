/*
 * Draws a tool button that marks its checked state with a narrow bar down its left side and, while
 * blinking, lays a translucent rounded highlight over itself. A 500 ms timer flips the highlight
 * flag and repaints. Whether the button blinks is simply whether that timer runs, and painting
 * reads only the flag and the checked state.
 */
#include "gui/common/BlinkButton.h"

#include <QPainter>

namespace {

constexpr int BlinkIntervalMs = 500;
const QColor LitColour(255, 170, 0, 110);
// The bar beside the button of the page shown.
const QColor ShownColour(87, 139, 187);
constexpr int ShownBarWidth = 4;

} // namespace

BlinkButton::BlinkButton(QWidget *parent)
    : QToolButton(parent)
{
    m_timer.setInterval(BlinkIntervalMs);
    // Each timeout flips the flag, so one lit-and-dim cycle takes two ticks, one second.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_lit = !m_lit;
        update();
    });
}

void BlinkButton::setBlinking(bool value)
{
    // A repeated call returns here, so a button that already blinks is not restarted mid-cycle.
    if (value == blinking())
        return;
    // Starting lit shows the blink at once instead of half a second later; stopping always leaves
    // the button dim.
    m_lit = value;
    if (value)
        m_timer.start();
    else
        m_timer.stop();
    update();
}

void BlinkButton::paintEvent(QPaintEvent *event)
{
    // The base button is painted first so that the bar and the highlight lie on top of it.
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // The bar sits 1 px from the left and 3 px from the top and bottom: a 30 px high button gets a
    // 4 x 24 bar at (1, 3).
    if (isChecked())
        painter.fillRect(QRect(1, 3, ShownBarWidth, height() - 6), ShownColour);
    if (m_lit) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(LitColour);
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
    }
}
