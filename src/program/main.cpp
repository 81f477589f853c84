#include "app/startup/startup.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char** argv)
{
    return Corva::runCorvantis(argc, argv, [] { return std::make_unique<MainWindow>(); });
}
