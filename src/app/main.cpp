#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Corva::applyApplicationIdentity();
    auto window = Corva::createMainWindow();
    window->show();
    return app.exec();
}
