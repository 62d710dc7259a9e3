// The run's scene fixture, shared with the run tests rather than written twice.
#include "tests/game/run/RunTestScene.cpp"
