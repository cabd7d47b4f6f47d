#pragma once

namespace tj {

/// The executable: reads the options and runs the game in a window or headless.
class GameApp {
public:
    static int main(int argc, char** argv);
};

}  // namespace tj
