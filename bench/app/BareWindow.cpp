// The anchor of the start-up benchmark: a Qt application that shows one empty window, and
// ends once it is painted (FirstPaint.h). It links Qt's widgets and nothing else.
#include "FirstPaint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
