// A tiny library that tests load at run time from the common library directory.
extern "C" __attribute__((visibility("default"))) int VelantaTestPluginAnswer()
{
    return 42;
}
