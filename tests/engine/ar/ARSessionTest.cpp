/*
 * Drives an AR session from JSON timelines and checks what can be seen of it after each simulated
 * frame. Text goes through the script parser, the parsed script is handed to the session class
 * before a session component exists, and each harness frame then plays the steps that are due.
 * Results are read back from the session's tracking state and new planes, from the main camera's
 * transform, and from the command buffer that the background keeps on that camera. Since planes
 * are reported for a single frame, checks have to sit directly after the frame they concern.
 */
#include "engine/ar/ARSession.h"

#include "engine/ar/ARBackground.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using engine::ar::ARBackground;
using engine::ar::ARScript;
using engine::ar::ARSession;
using engine::ar::TrackedPlane;
using engine::ar::TrackingState;

namespace {

// Each case pairs a malformed script with a fragment of the error it must cause, so a script
// refused for a different reason still fails the test.
TEST(ARScript, RefusesMalformedTimelines) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "no \"steps\" list"},
        {R"({"steps": 3})", "no \"steps\" list"},
        {R"({"steps": [{"tracking": "tracking"}]})", "either \"frame\" or \"time\""},
        {R"({"steps": [{"frame": 1, "time": 2}]})", "either \"frame\" or \"time\""},
        {R"({"steps": [{"frame": -1}]})", "whole number"},
        {R"({"steps": [{"time": "soon"}]})", "a time"},
        {R"({"steps": [{"frame": 0, "tracking": "maybe"}]})", "tracking is not"},
        {R"({"steps": [{"frame": 0, "planes": [{"position": [1, 2]}]}]})", "three numbers"},
        {R"({"steps": [{"frame": 0, "device": []}]})", "not an object"},
        {R"({"steps": [{"frame": 0, "feed": ""}]})", "feed"},
        {R"({"steps": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]})", "nested"},
        {R"({"steps": [)", "AR script"},
    };
    for (const auto& [json, reason] : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(ARScript::Parse(json, ".", error)) << json;
        EXPECT_NE(error.find(reason), std::string::npos) << json << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(ARScript::Load("/nonexistent/script.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

class ARSessionTest : public testing::Test {
  protected:
    // The script is set before the session component is added, and the camera carries the
    // MainCamera tag by then. A parse failure is reported with EXPECT because gtest's ASSERT
    // macros need a function returning void; the session is then created without the script from
    // this call.
    ARSession& Start(const std::string& json) {
        std::string error;
        // The data folder is the base for relative names in the script, and WritePicture writes to
        // the same folder, so a feed of "room.png" finds its picture.
        auto script = ARScript::Parse(json, harness.dataFolder(), error);
        EXPECT_TRUE(script) << error;
        if (script) ARSession::SetScript(std::make_shared<ARScript>(*script));
        camera = engine::SceneObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        return *engine::SceneObject::Create("AR Session")->AddComponent<ARSession>();
    }
    // Returns the planes of the current frame only; call it again after each Frame.
    std::vector<TrackedPlane> NewPlanes(const ARSession& session) const {
        std::vector<TrackedPlane> planes{TrackedPlane{}}; // replaced, not appended to
        session.GetNewPlanes(planes);
        return planes;
    }
    // Writes a 2 by 2 picture of one colour, so a test may read back whichever pixel it likes. The
    // temporary stream closes at the end of its statement, which leaves the file complete on
    // return.
    void WritePicture(const char* name, engine::Color color) {
        engine::Texture2D picture(2, 2);
        const std::vector<engine::Color> pixels(4, color);
        picture.SetPixels(pixels);
        const std::vector<std::uint8_t> png = picture.EncodePng();
        std::ofstream(harness.dataFolder() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    test::Harness harness;
    engine::SceneObject* camera = nullptr;
};

// Steps by frame and by time, in order: the state, the planes of one frame (several at once), the
// device pose on the main camera.
TEST_F(ARSessionTest, PlaysItsTimelineFrameByFrame) {
    // The last step names frame 1 but stands after the step at 0.2 s. List order wins, so it plays
    // together with that step and not in frame 1.
    ARSession& session = Start(R"({"steps": [
        {"frame": 0, "tracking": "tracking", "device": {"position": [0, 1.5, 0], "rotation": [30, 0, 0]}},
        {"frame": 2, "planes": [{"position": [0, 0, 2]}, {"position": [1, 0, 2], "rotation": [0, 90, 0]}]},
        {"time": 0.2, "planes": [{"position": [0, -1, 3]}]},
        {"frame": 1, "tracking": "lost", "device": {"position": [0, 2, 0]}}]})");
    EXPECT_EQ(session.trackingState(), TrackingState::Stopped);
    harness.Frame(); // the session's first frame, 0
    EXPECT_EQ(session.trackingState(), TrackingState::Tracking);
    EXPECT_TRUE(NewPlanes(session).empty());
    EXPECT_NEAR(camera->transform()->position().y, 1.5f, 1e-6);
    EXPECT_NEAR(camera->transform()->eulerAngles().x, 30, 1e-3);

    // No step falls on frame 1, so only the pose kept from frame 0 can bring the camera back from
    // x = 5 to 0.
    camera->transform()->SetPosition({5, 5, 5}); // the device pose holds each frame
    harness.Frame();
    EXPECT_NEAR(camera->transform()->position().x, 0, 1e-6);
    harness.Frame(); // frame 2: two planes at once
    std::vector<TrackedPlane> planes = NewPlanes(session);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_NEAR(planes[1].centerPose.position.x, 1, 1e-6);
    EXPECT_NEAR(planes[1].centerPose.rotation.eulerAngles().y, 90, 1e-3);
    harness.Frame();
    EXPECT_TRUE(NewPlanes(session).empty()) << "planes are new only in their frame";

    // Time 0.2 s is frame 6; the step after it waits its turn though its frame has passed.
    while (NewPlanes(session).empty())
        harness.Frame();
    // The loop stops in the very frame that brings the plane, and no frame runs between these
    // checks. Finding Lost and y = 2 here shows that the late step was played in that same frame.
    EXPECT_NEAR(NewPlanes(session).front().centerPose.position.z, 3, 1e-6);
    EXPECT_EQ(session.trackingState(), TrackingState::Lost);
    EXPECT_NEAR(camera->transform()->position().y, 2, 1e-6);
}

TEST_F(ARSessionTest, FindsPlanesOnlyWhileHorizontalFindingIsOn) {
    ARSession& session = Start(R"({"steps": [{"frame": 1, "planes": [{"position": [0, 0, 1]}]},
                                             {"frame": 2, "planes": [{"position": [0, 0, 2]}]}]})");
    // The two frames run with finding off are 0 and 1, so the plane of frame 1 falls due unseen.
    // Switching it on before frame 2 must yield that frame's plane alone, at z = 2, without
    // catching up on the earlier one.
    session.config.planeFindingMode = engine::ar::PlaneFindingMode::Disabled;
    harness.Frame();
    harness.Frame();
    EXPECT_TRUE(NewPlanes(session).empty());
    session.config.planeFindingMode = engine::ar::PlaneFindingMode::Horizontal;
    harness.Frame();
    ASSERT_EQ(NewPlanes(session).size(), 1u);
    EXPECT_NEAR(NewPlanes(session).front().centerPose.position.z, 2, 1e-6)
        << "the plane found while off is lost";
}

// The picture is drawn by the camera holding the background, and the same drawing can be handed on.
TEST_F(ARSessionTest, CameraPictureFromAFileDrawnBehindTheScene) {
    // Both pictures exist before the session starts; missing.png is deliberately never written.
    WritePicture("room.png", engine::Color::red());
    WritePicture("hall.png", engine::Color::blue());
    Start(R"({"steps": [{"frame": 0, "feed": "room.png"}, {"frame": 2, "feed": "hall.png"},
                        {"frame": 3, "feed": "missing.png"}]})");
    auto* background = camera->AddComponent<ARBackground>();
    auto* main = camera->GetComponent<engine::Camera>();
    // The buffer is on the camera as soon as the component is added, before a frame has run,
    // though it holds nothing to draw.
    auto held = main->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.front(), background->commandBuffer());
    EXPECT_TRUE(background->commandBuffer()->blits().empty()) << "no picture yet";

    harness.Frame();
    ASSERT_EQ(background->commandBuffer()->blits().size(), 1u);
    EXPECT_EQ(background->commandBuffer()->blits().front()->GetPixel(0, 0), engine::Color::red());
    // Frame 1 has no step; frame 2 switches to hall.png. The count of one afterwards shows that
    // the new picture replaces the old one instead of being drawn on top of it.
    harness.Frame();
    harness.Frame();
    ASSERT_EQ(background->commandBuffer()->blits().size(), 1u);
    EXPECT_EQ(background->commandBuffer()->blits().front()->GetPixel(1, 1), engine::Color::blue());

    // Capturing starts just before frame 3, whose feed cannot be read. The blue picture must go
    // too, rather than stay as a stale background.
    test::LogCapture log;
    harness.Frame();
    EXPECT_TRUE(background->commandBuffer()->blits().empty());
    EXPECT_TRUE(log.contains("missing.png cannot be read"));

    background->SetEnabled(false);
    EXPECT_TRUE(main->GetCommandBuffers(engine::CameraEvent::BeforeForwardOpaque).empty());
}

// Stays outside the fixture because Start always tries to set a script, while this case needs a
// session that has none.
TEST(ARSessionWithoutScript, NeverTracks) {
    test::Harness harness;
    test::LogCapture log;
    auto* session = engine::SceneObject::Create("AR Session")->AddComponent<ARSession>();
    harness.Advance(1);
    EXPECT_EQ(session->trackingState(), TrackingState::Stopped);
    EXPECT_EQ(session->feed(), nullptr);
    EXPECT_TRUE(log.contains("no script"));
}

} // namespace
