// The program dravonik.
#include "dvmain.h"

int main(int argc, char** argv)
{
    return dravonikEntry(argc, argv);
}
