// The map camera with its constants: the clamp into a rectangle, the glide after a drag, the
// spring back from beyond the soft edge, the drag under the finger and the fly to a node.
#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "tests/game/map/MapTestSupport.h"

namespace game::maptest {
namespace {

TEST(MapCameraClamp, KeepsTheViewInsideTheRectangle) {
  struct Case {
    const char* name;
    tp::Rect r;
    tp::Vec2 in, out;
  };
  const tp::Rect page{-9.6f, -16.2f, 19.2f, 32.4f};
  const Case cases[] = {
      {"inside stays", page, {0, 3}, {0, 3}},
      {"above the top", page, {2, 20}, {0, 10.8f}},
      {"below the bottom", page, {-1, -30}, {0, -10.8f}},
      {"a rectangle narrower than the view: the upper limit wins", {-2, -2, 4, 4}, {0, 0}, {-7.6f, -3.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tp::Vec2 got = MapCameraMove::ClampInto(c.in, c.r, 5.4f, 16.0f / 9.0f);
    EXPECT_NEAR(got.x, c.out.x, 1e-4);
    EXPECT_NEAR(got.y, c.out.y, 1e-4);
  }
}

class MapCameraTest : public MapTest {
 protected:
  void Settle() {
    OpenMap(2);
    Seconds(3);
    ASSERT_FALSE(Cam().moveBt);
  }
  void Place(float y, tp::Vec2 velocity) {
    Cam().SetPosition({0, y});
    Cam().deltaV = velocity;
  }
  float Y() const { return Cam().Position().y; }
};

TEST_F(MapCameraTest, FitsThePageWidthAndOpensOnTheCurrentNode) {
  Settle();
  EXPECT_NEAR(Cam().cam->orthographicSize, 5.4f, 1e-3);
  EXPECT_NEAR(Y(), 0, 0.1);  // level 2 of the fixture page sits at y = 0
}

TEST_F(MapCameraTest, GlidesSlowingByFiveTimesTheFrameTime) {
  Settle();
  Place(0, {0, 60});
  Frames(1);
  EXPECT_NEAR(Cam().deltaV.y, 50, 1e-3);
  EXPECT_NEAR(Y(), 50.0f / 30, 1e-3);
  Frames(1);
  EXPECT_NEAR(Cam().deltaV.y, 50 * (1 - 5.0f / 30), 1e-3);
  EXPECT_NEAR(Y(), 50.0f / 30 + 50 * (1 - 5.0f / 30) / 30, 1e-3);
  EXPECT_TRUE(Cam().IsSliding());
  Seconds(3);
  EXPECT_FALSE(Cam().IsSliding());
}

TEST_F(MapCameraTest, SpringsBackFromBeyondTheSoftEdgeAndNeverPassesTheHardOne) {
  Settle();
  // Hard top 16.2 - 5.4 = 10.8; soft top 15.4 - 5.4 = 10.
  Place(10.8f, {0, 0});
  Frames(1);
  EXPECT_NEAR(Y(), 10.8f + (10.0f - 10.8f) * 2 / 30, 1e-4);
  Place(10.8f, {0, 300});  // a fling upwards from the edge
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    ASSERT_LE(Y(), 10.8f + 1e-4);
  }
  EXPECT_NEAR(Y(), 10.0f, 0.05);
}

TEST_F(MapCameraTest, TheMapStaysUnderTheFingerAndAHudDragMovesNothing) {
  Settle();
  const tp::Camera& cam = *Cam().cam.Get();
  const tp::Vec3 grabbed = cam.ScreenToWorld({640, 360});
  tp::Input::InjectPress({640, 360});
  Frames(1);
  for (int y = 340; y >= 200; y -= 20) {
    tp::Input::InjectMove({640, static_cast<float>(y)});
    Frames(1);
  }
  EXPECT_NEAR(cam.ScreenToWorld({640, 200}).y, grabbed.y, 1e-3);
  tp::Input::InjectRelease({640, 200});
  Frames(1);
  EXPECT_TRUE(Cam().IsSliding()) << "a fast drag glides on";

  Seconds(4);
  const float before = Y();
  // The settings button of the HUD sits in the top right corner.
  tp::Input::InjectPress({1226, 47});
  Frames(1);
  for (int y = 60; y <= 300; y += 40) {
    tp::Input::InjectMove({1226, static_cast<float>(y)});
    Frames(1);
  }
  tp::Input::InjectRelease({1226, 300});
  Frames(3);
  EXPECT_FLOAT_EQ(Y(), before);
}

TEST_F(MapCameraTest, TheWheelScrollsTheMapButNotOverTheHud) {
  Settle();
  const float before = Y();
  tp::Input::InjectScroll({640, 360}, {0, 1});
  Frames(1);
  EXPECT_NEAR(Y(), before + 0.1f * 2 * Cam().cam->orthographicSize, 1e-3) << "away from the user: the levels ahead";
  tp::Input::InjectScroll({640, 360}, {0, -2});
  Frames(1);
  EXPECT_NEAR(Y(), before - 0.1f * 2 * Cam().cam->orthographicSize, 1e-3);
  const float over = Y();
  tp::Input::InjectScroll({1226, 47}, {0, 3});  // over the settings button
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), over);
  for (int i = 0; i < 40; ++i) tp::Input::InjectScroll({640, 360}, {0, 5});
  Frames(1);
  EXPECT_LE(Y(), 10.8f + 1e-4) << "never past the hard edge";
}

TEST_F(MapCameraTest, FlyToANodeNearTheEdgeStopsAtTheClampedPoint) {
  Settle();
  int opened = 0;
  Cam().openPlay = [&] { ++opened; };
  Cam().MoveBtPos(5, 40, true);
  Cam().MoveBtPos(5, 40, true);  // a second request while the first waits opens nothing more
  int frames = 0;
  while (Cam().moveBt && frames < 300) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(Cam().moveBt);
  EXPECT_NEAR(Cam().Position().x, 0, 0.1);
  EXPECT_NEAR(Y(), 10.8f, 0.1);
  Seconds(1);
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace game::maptest
