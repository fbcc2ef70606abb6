// The baseline of the start-up benchmark: the smallest Qt Widgets window of the launcher's size,
// a 240 by 165 frameless window with one button.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(240, 165);
    QPushButton button("Start the game", &window);
    button.setGeometry(132, 124, 90, 25);
    window.show();
    return app.exec();
}
