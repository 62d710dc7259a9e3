/*
 * Tests two ways of putting scene objects away and bringing them back. In the first half a manager
 * passes one call on to the controllers on its own object, which shrink their targets over time or
 * switch them off, and a second call undoes both. In the second half hide components are attached
 * to the children of a holder and to loose animal copies; children that hide are listed with the
 * reactivation component, which later shows them again. Destruction takes effect with a frame, so
 * the tests run one before checking that something is gone.
 */
#include <gtest/gtest.h>

#include "PlayfieldFixture.h"
#include "game/playfield/AttachAutoDeactivateToChildren.h"
#include "game/playfield/AutoDeactivateOnInvisible.h"
#include "game/playfield/ChildReactivationManager.h"
#include "game/playfield/ObjectStateManager.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

// ---- Menu objects ----

class MenuObjectsTest : public ::testing::Test {
protected:
    // The sign is the target of both a scale controller and the active controller, so one call on
    // the manager shrinks it and switches it off. The tree is only shrunk.
    void SetUp() override {
        world.engine.LoadScene([&](engine::Scene& s) {
            tree = s.CreateGameObject("Tree");
            tree->transform()->SetLocalScale({2, 3, 4});
            sign = s.CreateGameObject("Sign");
            engine::GameObject* holder = s.CreateGameObject("ObjectStateManager");
            shrinkAll = holder->AddComponent<SingleObjectScaleController>();
            shrinkAll->targetObject = tree;
            flatten = holder->AddComponent<SingleObjectScaleController>();
            flatten->targetObject = sign;
            flatten->scaleY = false;
            toggle = holder->AddComponent<SingleObjectActiveController>();
            toggle->targetObject = sign;
            manager = holder->AddComponent<ObjectStateManager>();
        });
        world.Frame();
    }
    engine::Vector3 TreeScale() const { return tree->transform()->localScale(); }
    playfieldtest::PlayfieldScene world;
    engine::GameObject* tree = nullptr;
    engine::GameObject* sign = nullptr;
    SingleObjectScaleController* shrinkAll = nullptr;
    SingleObjectScaleController* flatten = nullptr;
    SingleObjectActiveController* toggle = nullptr;
    ObjectStateManager* manager = nullptr;
};

TEST_F(MenuObjectsTest, ScaleDownOverHalfASecondThenRestoreAndReactivate) {
    ASSERT_EQ(manager->scaleControllers.size(), 2u);
    ASSERT_EQ(manager->activeControllers.size(), 1u);
    manager->DeactivateAndScaleDown();
    EXPECT_FALSE(sign->activeSelf());
    // Half of the 0.5 second duration: the tree's x goes from 2 to about 1 and its z from 4 to
    // about 2. The tolerance allows for whole frames.
    world.Run(0.25);
    EXPECT_NEAR(TreeScale().x, 1.0f, 0.1f) << "halfway";
    EXPECT_NEAR(TreeScale().z, 2.0f, 0.2f);
    // 0.55 seconds in total, past the end, so the final scale is compared exactly.
    world.Run(0.3);
    EXPECT_EQ(TreeScale(), engine::Vector3(0.0f));
    // The sign was inactive all this time and still reached its end scale, because the shrink runs
    // on the holder and not on the target.
    EXPECT_EQ(sign->transform()->localScale(), engine::Vector3(0.0f, 1.0f, 0.0f)) << "Y kept";
    manager->ResetAndActivate();
    EXPECT_EQ(TreeScale(), engine::Vector3(2, 3, 4));
    EXPECT_TRUE(sign->activeSelf());
}

TEST_F(MenuObjectsTest, RestoreMidwayStopsTheShrinkAndUndoesLaterScaleChanges) {
    manager->DeactivateAndScaleDown();
    world.Run(0.2);
    manager->ResetAndActivate();
    // Longer than what was left of the shrink, so one that was still running would show in the
    // scale.
    world.Run(0.5);
    EXPECT_EQ(TreeScale(), engine::Vector3(2, 3, 4)) << "the stopped shrink does not go on";
    tree->transform()->SetLocalScale({9, 9, 9});
    // The scale to go back to is the remembered original, not the one the tree had just before the
    // call.
    shrinkAll->RestoreScale();
    EXPECT_EQ(TreeScale(), engine::Vector3(2, 3, 4));
}

TEST_F(MenuObjectsTest, ZeroDurationSnapsAndAPauseHoldsTheShrink) {
    shrinkAll->scaleDuration = 0.0f;
    shrinkAll->ScaleToZero();
    // No frame has passed since the call, so the first step happens within ScaleToZero itself.
    EXPECT_EQ(TreeScale(), engine::Vector3(0.0f)) << "the first step sets the end scale";
    shrinkAll->RestoreScale();
    shrinkAll->scaleDuration = 0.5f;
    engine::Time::SetTimeScale(0.0f);
    // Since ScaleToZero takes its first step at once, a frame runs under the zero time scale
    // before it is called.
    world.Frame();
    shrinkAll->ScaleToZero();
    world.Run(2.0);
    EXPECT_EQ(TreeScale(), engine::Vector3(2, 3, 4)) << "scaled time stands still";
    engine::Time::SetTimeScale(1.0f);
    world.Run(0.6);
    EXPECT_EQ(TreeScale(), engine::Vector3(0.0f));
}

TEST_F(MenuObjectsTest, MissingTargetsLogAndASecondManagerRemovesItself) {
    testsupport::LogCapture log;
    engine::GameObject* other = world.engine.scene().CreateGameObject("Other");
    engine::Ref<engine::GameObject> otherRef(other);
    auto* active = other->AddComponent<SingleObjectActiveController>();
    other->AddComponent<SingleObjectScaleController>();
    other->AddComponent<ObjectStateManager>();
    // The losing manager takes its whole object with it before the two controllers, which have no
    // targets, get to start and log.
    world.Frame();
    EXPECT_EQ(ObjectStateManager::Instance.get(), manager);
    EXPECT_FALSE(otherRef) << "destroyed with its controllers";
    EXPECT_TRUE(log.lines.empty()) << "the losing copy's controllers never start";
    engine::GameObject* loneScale = world.engine.scene().CreateGameObject("LoneScale");
    loneScale->AddComponent<SingleObjectScaleController>();
    // The scale controller reports its missing target when it starts, so it needs this frame.
    world.Frame();
    EXPECT_TRUE(log.Contains("[SingleObjectScaleController] No target object assigned!"));
    log.lines.clear();
    engine::GameObject* lone = world.engine.scene().CreateGameObject("Lone");
    active = lone->AddComponent<SingleObjectActiveController>();
    active->ActivateObject();
    active->DeactivateObject();
    // One line from each call. No frame has run since the component was added, so neither line
    // comes from its start.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.Contains("[SingleObjectActiveController] No target object assigned!"));
}

// ---- Starting objects and animal copies ----

class HidingTest : public ::testing::Test {
protected:
    // Each child covers one case: Fence has no renderer, Barrel has its own, Sleeping is already
    // inactive, and Authored is inactive and brings its own hide component. The two copies have no
    // parent.
    void SetUp() override {
        world.engine.LoadScene([&](engine::Scene& s) {
            holder = s.CreateGameObject("StartingObjects");
            reactivation = holder->AddComponent<ChildReactivationManager>();
            attach = holder->AddComponent<AttachAutoDeactivateToChildren>();
            fence = s.CreateGameObject("Fence", holder->transform());
            barrel = s.CreateGameObject("Barrel", holder->transform());
            barrel->AddComponent<engine::MeshRenderer>();
            sleeping = s.CreateGameObject("Sleeping", holder->transform());
            sleeping->SetActive(false);
            authored = s.CreateGameObject("Authored", holder->transform());
            // Switched off before the hide component is added, so that component is not enabled
            // during the setup.
            authored->SetActive(false);
            authored->AddComponent<AutoDeactivateOnInvisible>();
            copyA = s.CreateGameObject("CopyChick");
            copyB = s.CreateGameObject("CopyPiglet");
        });
        world.Frame();
        attach->createdCopyAnimals = {copyA, copyB};
    }
    // Returns the number rather than mere presence, so that a doubled component shows up.
    static int HideComponents(engine::GameObject* o) {
        return static_cast<int>(o->GetComponents<AutoDeactivateOnInvisible>().size());
    }
    playfieldtest::PlayfieldScene world;
    engine::GameObject *holder = nullptr, *fence = nullptr, *barrel = nullptr, *sleeping = nullptr, *authored = nullptr;
    engine::GameObject *copyA = nullptr, *copyB = nullptr;
    ChildReactivationManager* reactivation = nullptr;
    AttachAutoDeactivateToChildren* attach = nullptr;
};

TEST_F(HidingTest, AttachHidesActiveChildrenAndCopiesAndPlayAgainShowsTheChildren) {
    attach->AttachComponents();
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_FALSE(barrel->activeSelf());
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_FALSE(copyA->activeSelf());
    ASSERT_EQ(reactivation->deactivatedChildren.size(), 2u) << "inactive children and parentless copies are not listed";
    EXPECT_EQ(reactivation->deactivatedChildren[0].get(), fence);
    EXPECT_EQ(reactivation->deactivatedChildren[1].get(), barrel);
    // Fence, Barrel (hide component only), Sleeping, Authored (renderer only), CopyChick, CopyPiglet.
    ASSERT_EQ(attach->addedComponents.size(), 6u);
    // Records follow the order of the children, then the copies. Each flag tells whether attaching
    // added that component, and so whether detaching may remove it; index 1 is Barrel, whose
    // renderer was there before.
    EXPECT_TRUE(attach->addedComponents[0].meshRenderer);
    EXPECT_FALSE(attach->addedComponents[1].meshRenderer);
    EXPECT_FALSE(attach->addedComponents[3].autoDeactivate) << "it came with its own";
    EXPECT_TRUE(attach->addedComponents[3].meshRenderer);
    EXPECT_EQ(HideComponents(authored), 1);

    // The copies are destroyed by the detach, so they are watched through references that turn
    // false instead of through the raw pointers.
    engine::Ref<engine::GameObject> a(copyA), b(copyB);
    attach->DetachComponents();
    world.Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(attach->createdCopyAnimals.empty());
    EXPECT_TRUE(attach->addedComponents.empty());
    EXPECT_EQ(HideComponents(fence), 0);
    EXPECT_EQ(fence->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(barrel->GetComponent<engine::MeshRenderer>(), nullptr) << "its own renderer stays";
    EXPECT_FALSE(fence->activeSelf()) << "hidden until play-again";

    // Comes after the detach because a child that still has its hide component would switch itself
    // off again on activation. Sleeping stays off, since it was not active when the others were
    // hidden and so was never listed.
    reactivation->ReactivateAllChildren();
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_TRUE(barrel->activeSelf());
    EXPECT_FALSE(sleeping->activeSelf());
    EXPECT_TRUE(reactivation->deactivatedChildren.empty());
    attach->DetachComponents();  // twice in a row: nothing left to do
    reactivation->ReactivateAllChildren();
    EXPECT_TRUE(fence->activeSelf());
}

TEST_F(HidingTest, DestroyedCopiesAndChildrenAreSkipped) {
    engine::Destroy(copyA);
    world.Frame();
    attach->AttachComponents();
    EXPECT_FALSE(copyB->activeSelf());
    // Four children and the one copy left; the destroyed copy gets no record.
    EXPECT_EQ(attach->addedComponents.size(), 5u);
    // Barrel is now in both the list of added components and the list of hidden children, so both
    // of the calls below meet a destroyed object.
    engine::Destroy(barrel);
    world.Frame();
    attach->DetachComponents();
    reactivation->ReactivateAllChildren();
    EXPECT_TRUE(fence->activeSelf());
}

TEST_F(HidingTest, ASecondAttachBeforeADetachLeavesNoHideComponentBehind) {
    attach->AttachComponents();
    // The second call finds children that already carry an added hide component. A single detach
    // still has to remove everything added, while Authored keeps the one it came with.
    attach->AttachComponents();
    attach->DetachComponents();
    world.Frame();
    for (engine::GameObject* o : {fence, barrel, sleeping}) EXPECT_EQ(HideComponents(o), 0) << o->name();
    EXPECT_EQ(HideComponents(authored), 1);
    reactivation->ReactivateAllChildren();
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_TRUE(barrel->activeSelf());
}

TEST_F(HidingTest, AChildThatHidesTwiceIsListedOnceAndDisablingDetaches) {
    attach->AttachComponents();
    fence->SetActive(true);  // hides itself again at once
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_EQ(reactivation->deactivatedChildren.size(), 2u);
    // Disabling the component does the whole detach by itself, including emptying the list of
    // copies.
    attach->SetEnabled(false);
    world.Frame();
    EXPECT_EQ(HideComponents(fence), 0);
    EXPECT_TRUE(attach->createdCopyAnimals.empty());
}

}  // namespace
