// The console: the café's operator window.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillon"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
