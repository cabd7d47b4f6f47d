#include "app/game_app.h"

int main(int argc, char** argv) { return tj::GameApp::main(argc, argv); }
