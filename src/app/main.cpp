#include "app/startup/startup.h"

int main(int argc, char** argv)
{
    return Corva::runCorvantis(argc, argv);
}
