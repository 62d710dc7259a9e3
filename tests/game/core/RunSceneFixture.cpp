// The run tests' headless game scene, built into this suite as well.
#include "tests/game/run/RunTestScene.cpp"
