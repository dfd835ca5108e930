/*
 * Checks the node tree through a live engine: transforms, reparenting, path lookup, component
 * lifecycle, deferred destruction and cloning. Lifecycle tests attach a Recorder, step frames and
 * compare the whole log, so a missing, extra or misplaced call fails the test. Destruction tests
 * hold handles as well, because a destroyed node is marked at once but freed only at the end of
 * the frame or by an explicit flush.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"
#include "tests/engine/scene/EngineFixture.h"

namespace tp::testing {
namespace {

// Compares each axis with an absolute tolerance, since rotations leave small rounding errors.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using NodeTest = EngineTest;

TEST_F(NodeTest, WorldTransformComposesParentToChild) {
  struct Case {
    Vec3 parentPos;
    Vec3 parentEuler;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
  };
  // The rows fix the order scale, rotate, translate. In the fourth, (1,0,0) scales to (2,0,0),
  // turns 90 degrees about z to (0,2,0) and moves by 5 to (5,2,0); another order gives another
  // point.
  const Case cases[] = {
      {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
      {{5, 0, 0}, {0, 0, 90}, {2, 2, 2}, {1, 0, 0}, {5, 2, 0}},
      {{0, 0, 0}, {0, 180, 0}, {1, 1, 1}, {1, 0, 1}, {-1, 0, -1}},
  };
  for (const Case& c : cases) {
    Node* parent = Make("p");
    parent->SetLocalPosition(c.parentPos);
    parent->SetLocalEulerAngles(c.parentEuler);
    parent->SetLocalScale(c.parentScale);
    Node* child = parent->AddChild("c");
    child->SetLocalPosition(c.childLocal);
    ExpectNear(child->Position(), c.expectedWorld);
    // Setting the world position back lands on the same local position.
    child->SetPosition(c.expectedWorld);
    ExpectNear(child->LocalPosition(), c.childLocal);
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint(c.childLocal)), c.childLocal);
  }
}

TEST_F(NodeTest, SetParentKeepsWorldTransformOnlyWhenAsked) {
  Node* a = Make("a");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalScale({2, 2, 2});
  Node* b = Make("b");
  b->SetLocalPosition({0, 5, 0});
  Node* child = b->AddChild("child");
  child->SetLocalPosition({1, 1, 0});

  // The child's world position is (0,5,0) + (1,1,0) = (1,6,0). To keep it under `a`, the local
  // position becomes ((1-10)/2, 6/2, 0) = (-4.5,3,0), and the local scale must halve to cancel the
  // parent's 2.
  child->SetParent(a, true);
  ExpectNear(child->Position(), {1, 6, 0});
  ExpectNear(child->LossyScale(), {1, 1, 1});
  EXPECT_EQ(child->Parent(), a);
  EXPECT_EQ(b->ChildCount(), 0u);

  // Without the flag the local values stay and the world position moves: (0,5,0) + (-4.5,3,0) =
  // (-4.5,8,0).
  child->SetParent(b, false);
  ExpectNear(child->LocalPosition(), {-4.5f, 3, 0});
  ExpectNear(child->Position(), {-4.5f, 8, 0});
}

TEST_F(NodeTest, FindFollowsPathsAndSiblingOrder) {
  Node* root = Make("Win");
  Node* pos = root->AddChild("Pos");
  Node* text = pos->AddChild("Text");
  Node* other = root->AddChild("Other");
  other->SetActive(false);
  EXPECT_EQ(root->Find("Pos/Text"), text);
  EXPECT_EQ(root->Find("Other"), other);  // inactive nodes are found too
  EXPECT_EQ(root->Find("Pos/Missing"), nullptr);
  EXPECT_EQ(root->Find("Text"), nullptr);  // one level at a time
  EXPECT_EQ(root->FindDeep("Text"), text);

  // Moving a node shifts its siblings: "Other" takes index 0 and pushes "Pos" to 1, then going
  // last brings "Other" back to 1.
  other->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), other);
  EXPECT_EQ(pos->SiblingIndex(), 1);
  other->SetAsLastSibling();
  EXPECT_EQ(other->SiblingIndex(), 1);
}

TEST_F(NodeTest, ComponentLifecycleFollowsActiveState) {
  Node* parent = Make("parent");
  Node* n = parent->AddChild("n");
  n->AddComponent<Recorder>(&log, "r");
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(2);
  parent->SetActive(false);  // the child's state in the hierarchy changes with its parent
  Frames(1);
  // Adds nothing to the log, because the component was already disabled through its parent.
  n->SetActive(false);
  parent->SetActive(true);  // still inactive itself: no OnEnable
  n->SetActive(true);
  // Destroying an enabled component disables it first, and the frame that follows logs no further
  // Update.
  n->Destroy();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update", "r.OnDisable",
                                           "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(NodeTest, InactiveComponentStartsOnlyWhenFirstUpdated) {
  Node* n = Make("n");
  n->SetActive(false);
  // Awake runs on adding even though the node is inactive; OnEnable waits for activation and Start
  // for the first update after it.
  n->AddComponent<Recorder>(&log, "r");
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
  n->SetActive(true);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

// Destroying another node from Update, in either update order: the victim is not updated
// again, its OnDestroy runs at the end of the frame and its handle then reads empty.
TEST_F(NodeTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
  for (bool killerFirst : {true, false}) {
    log.clear();
    Node* killer = Make("killer");
    Node* victim = Make("victim");
    // New nodes go after their siblings, so the killer updates first by default; moving it last
    // lets the victim update once before it is destroyed.
    if (!killerFirst) killer->SetAsLastSibling();
    NodeRef ref = victim->Ref();
    auto* v = victim->AddComponent<Recorder>(&log, "v");
    v->onDestroy = [&](Recorder& r) { log.push_back(r.GetNode() == ref.Get() ? "node intact" : "node gone"); };
    auto* k = killer->AddComponent<Recorder>(&log, "k");
    k->onUpdate = [&](Recorder&) {
      // Get() still returns a node that is marked but not yet freed, so the destroyed flag has to
      // be tested separately.
      if (Node* n = ref.Get(); n && !n->IsDestroyed()) {
        n->Destroy();
        EXPECT_TRUE(ref.Get() != nullptr) << "memory stays until the end of the frame";
        EXPECT_FALSE(ref.Alive());
      }
    };
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);
    std::vector<std::string> updates;
    for (auto& l : log)
      if (l == "v.Update") updates.push_back(l);
    EXPECT_EQ(updates.size(), killerFirst ? 0u : 1u) << "killer first: " << killerFirst;
    // The handle must still resolve inside OnDestroy, which shows that callbacks run before the
    // memory goes.
    EXPECT_NE(std::find(log.begin(), log.end(), "node intact"), log.end());
    // The killer's hook captures locals of this iteration by reference, so it has to be gone
    // before they leave scope.
    killer->Destroy();
    Frames(1);
  }
}

TEST_F(NodeTest, DestroyTakesTheSubtreeAndRunsCallbacksBeforeFreeing) {
  Node* root = Make("root");
  Node* child = root->AddChild("child");
  Node* grandchild = child->AddChild("grandchild");
  NodeRef refs[] = {root, child, grandchild};
  auto* r = grandchild->AddComponent<Recorder>(&log, "g");
  // OnDestroy may still walk up to ancestors and create nodes elsewhere.
  r->onDestroy = [&](Recorder& self) {
    // Reaching the scene root from the grandchild proves that the parent links are still whole
    // while OnDestroy runs.
    log.push_back(self.GetNode()->Root() == &SceneManager::Global().SceneRoot() ? "in scene" : "detached");
    Node::Create("spawned");
  };
  root->Destroy();
  // The mark reaches the whole subtree at once, before anything is freed.
  EXPECT_TRUE(grandchild->IsDestroyed());
  // Flushes directly instead of running a frame, which is why the log holds no Start or Update.
  Node::FlushDestroyed();
  for (auto& ref : refs) EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"g.Awake", "g.OnEnable", "g.OnDisable", "g.OnDestroy", "in scene"}));
  EXPECT_NE(SceneManager::Global().SceneRoot().Find("spawned"), nullptr);
}

TEST_F(NodeTest, ComponentDestroyRemovesOnlyTheComponent) {
  Node* n = Make("n");
  auto* r = n->AddComponent<Recorder>(&log, "r");
  ComponentRef<Recorder> ref = r;
  // Lookups skip the component from here on, but its handle empties and OnDestroy is logged only
  // by the end of the frame.
  r->Destroy();
  EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
  Frames(1);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_TRUE(n->Components().empty());
  EXPECT_EQ(log.back(), "r.OnDestroy");
}

// A component that can be cloned: the copy constructor duplicates its fields, then RemapReferences
// swaps `target` for its counterpart if that node was copied too. Awake logs the parent's name,
// showing whether a copy is already attached when it wakes.
class Label : public Component {
 public:
  Node* target = nullptr;
  int value = 0;
  std::vector<std::string>* out = nullptr;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Label>(*this); }
  void RemapReferences(const CloneMap& map) override { target = map.Map(target); }

 protected:
  void Awake() override {
    if (out) out->push_back("Awake under " + (GetNode()->Parent() ? GetNode()->Parent()->Name() : std::string("-")));
  }
};

TEST_F(NodeTest, CloneCopiesTheSubtreeAndRepointsInnerReferences) {
  Node* templ = Make("cobweb");
  templ->SetLocalPosition({1, 2, 3});
  Node* inner = templ->AddChild("Text");
  inner->SetActive(false);
  auto* label = templ->AddComponent<Label>();
  label->target = inner;
  label->value = 7;
  Node* outside = Make("outside");
  inner->AddComponent<Label>()->target = outside;

  Node* holder = Make("holder");
  // Set only after the template's own Awake has run, so the single log entry comes from the copy.
  label->out = &log;
  Node* copy = templ->Instantiate(holder);
  EXPECT_EQ(copy->Name(), "cobweb(Clone)");
  EXPECT_EQ(copy->Parent(), holder);
  ExpectNear(copy->LocalPosition(), {1, 2, 3});
  Node* copyInner = copy->Find("Text");
  ASSERT_NE(copyInner, nullptr);
  EXPECT_NE(copyInner, inner);
  EXPECT_FALSE(copyInner->ActiveSelf());
  auto* copyLabel = copy->GetComponent<Label>();
  ASSERT_NE(copyLabel, nullptr);
  EXPECT_NE(copyLabel, label);
  EXPECT_EQ(copyLabel->value, 7);
  EXPECT_EQ(copyLabel->target, copyInner);
  EXPECT_EQ(copyInner->GetComponent<Label>()->target, outside);  // outside the copy: unchanged
  EXPECT_EQ(log, (std::vector<std::string>{"Awake under holder"}));

  // Clone keeps the name and leaves the copy without a parent, whereas Instantiate appends
  // "(Clone)" and attaches it.
  auto detached = templ->Clone();
  EXPECT_EQ(detached->Name(), "cobweb");
  EXPECT_EQ(detached->Parent(), nullptr);
}

TEST_F(NodeTest, CloneOfANonCloneableComponentIsAProgrammerError) {
  Node* n = Make("n");
  n->AddComponent<Recorder>(&log, "r");
  // Recorder does not override Clone. The death is expected only in debug builds; with NDEBUG the
  // macro merely runs the statement.
  EXPECT_DEBUG_DEATH(n->Clone(), "cannot be copied");
}

TEST_F(NodeTest, ComponentLookupsHonourTheActiveState) {
  Node* root = Make("root");
  Node* off = root->AddChild("off");
  off->SetActive(false);
  // The inactive label comes first in child order, so the default lookup can return `shown` only
  // by skipping inactive nodes.
  auto* hidden = off->AddComponent<Label>();
  Node* on = root->AddChild("on");
  auto* shown = on->AddComponent<Label>();
  EXPECT_EQ(root->GetComponentInChildren<Label>(), shown);
  EXPECT_EQ(root->GetComponentInChildren<Label>(true), hidden);
  EXPECT_EQ(root->GetComponentsInChildren<Label>(true).size(), 2u);
  // The search upwards begins at the node itself; `root` has no Label to find.
  EXPECT_EQ(on->GetComponentInParent<Label>(), shown);
}

}  // namespace
}  // namespace tp::testing
