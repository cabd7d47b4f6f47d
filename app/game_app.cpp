#include "app/game_app.h"

namespace tj {

int GameApp::main(int, char**) { return 0; }

}  // namespace tj
