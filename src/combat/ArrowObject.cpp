/*
 * Flies the last-kill bullet from launch to impact. InitializeProjectile prepares the copy, Start
 * freezes the world and slows time, and Update steers towards the target each frame. Contacts
 * reach OnCollisionEnter from physics, or from Arrive when the player skips the flight. An impact
 * on an enemy schedules RestTimeScale, which puts time back. The shot's state is shared through
 * GlobalConstant flags, some of which the game hooks read, and through the camera rig in action.
 */
#include "combat/ArrowObject.h"


#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/framework/AI.h"
#include "platform/framework/LocationDamage.h"
#include "platform/framework/ObjectPool.h"
#include "platform/input/Input.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(ArrowObject);

void ArrowObject::Describe(TypeInfo<ArrowObject>& t) {
    t.field("damage", &ArrowObject::damage)
        .field("damageAdd", &ArrowObject::damageAdd)
        .field("damageAddAmt", &ArrowObject::damageAddAmt)
        .field("force", &ArrowObject::force)
        .field("visibleDelay", &ArrowObject::visibleDelay)
        .field("startTime", &ArrowObject::startTime)
        .field("target", &ArrowObject::target)
        .field("action", &ArrowObject::action)
        .field("timeManager", &ArrowObject::timeManager)
        .field("bulletparticle", &ArrowObject::bulletparticle)
        .field("bloodFx", &ArrowObject::bloodFx)
        .field("trail1", &ArrowObject::trail1)
        .field("trail2", &ArrowObject::trail2)
        .field("bulletBack", &ArrowObject::bulletBack)
        .field("emptyObject", &ArrowObject::emptyObject)
        .field("scale", &ArrowObject::scale)
        .field("objectPoolIndex", &ArrowObject::objectPoolIndex)
        .field("myRigidbody", &ArrowObject::myRigidbody)
        .field("myMeshRenderer", &ArrowObject::myMeshRenderer)
        .operation("InitializeProjectile", &ArrowObject::InitializeProjectile)
        .operation("RestTimeScale", &ArrowObject::RestTimeScale)
        .operation("BulletBackOff", &ArrowObject::BulletBackOff)
        .operation("speedChang", &ArrowObject::speedChang);
}

void ArrowObject::Awake() {
    if (!myRigidbody) myRigidbody = GetComponent<Rigidbody>();
    if (!myMeshRenderer) myMeshRenderer = GetComponentInChildren<MeshRenderer>(true);
}

// Looks the manager up once and keeps it; while none is found each call searches again and returns
// null, so callers check the result.
TimeManager* ArrowObject::Clock() {
    if (!timeManager) timeManager = FindObjectOfType<TimeManager>();
    return timeManager.get();
}

// The firing hook sets action and target before this call, but damageAddAmt, visibleDelay and
// objectPoolIndex only after it, so nothing here may rely on those three.
void ArrowObject::InitializeProjectile() {
    // From here on the player's own view shows almost nothing: the follow
    // camera tells the shot.
    if (Camera* main = Camera::main()) main->farClipPlane = 0.5f;
    if (MeshRenderer* mesh = myMeshRenderer.get()) mesh->SetEnabled(false);
    startTime = static_cast<float>(Time::time);
    launchFrame_ = Time::frameCount;
    Transform* container = ObjectPool::Instance ? ObjectPool::Instance->transform() : nullptr;
    if (Rigidbody* body = myRigidbody.get()) {
        body->SetKinematic(false);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    }
    gameObject()->tag = "Untagged";
    // Parent first, because a local scale is measured against the parent.
    transform()->SetParent(container);
    transform()->SetLocalScale(scale);
    if (GameObject* placeholder = emptyObject.get()) {
        transform()->SetParent(container);
        DestroyImmediate(placeholder);
    }
    Clock();
}

// The copy's first frame: the world holds still for the shot.
void ArrowObject::Start() {
    // RestTimeScale sets timeReset back to true. isLastBullet makes the worldFrozen and
    // weaponHalted hooks answer true; the hook for a starting player clears it, not this class.
    GlobalConstant::timeReset = false;
    GlobalConstant::isLastBullet = true;
    if (TimeManager* clock = Clock()) clock->DoSlowmotionStep();
    else Log::Error("ArrowObject on " + ObjectPath(gameObject()) + ": no TimeManager in the scene");
}

// A click, a touch on the screen, Space or the controller's A (both read as
// the "Jump" button) begun this frame.
bool ArrowObject::SkipPressed() {
    if (Input::GetMouseButtonDown(0) || Input::GetButtonDown("Jump")) return true;
    // Every finger is checked, as a new tap may come while another finger is still held down.
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

void ArrowObject::Update() {
    // A press begun after the launch skips the flight: the bullet is at the
    // target now and the impact takes its usual course.
    if (Time::frameCount > launchFrame_ && TimeManager::SequenceRunning() && target && SkipPressed()) {
        Arrive();
        return;
    }
    if (Transform* t = target.get()) {
        transform()->LookAt(*t);
        Vec3 to = t->position() - transform()->position();
        float len = glm::length(to);
        // The offset is scaled to length force, so speed doesn't depend on distance: an offset of
        // (0, 0, 6) with force 3 gives (0, 0, 3). At almost zero distance the division is skipped
        // and the velocity is set to zero.
        if (Rigidbody* body = myRigidbody.get()) body->SetVelocity(len > 1e-6f ? to / len * force : Vec3(0));
    }
    // Undoes the hiding done at launch: startTime 10 and visibleDelay 0.5 show the mesh in the
    // first frame past 10.5.
    if (Time::time > startTime + visibleDelay)
        if (MeshRenderer* mesh = myMeshRenderer.get())
            if (!mesh->enabled()) mesh->SetEnabled(true);
}

void ArrowObject::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    Vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;
    if (bulletparticle) Instantiate(bulletparticle, point, QuatIdentity());
    ActionCamerReady* rig = action.get();
    if (rig) rig->enemyTargeted = target;

    if (other->CompareTag("Enemy")) {
        if (TimeManager* clock = Clock()) {
            clock->slowdownFactor = 0.1f;
            clock->DoSlowmotionStep();
        }
        Invoke("RestTimeScale", 0.1f);
        GlobalConstant::actionCameStop = true;
        if (rig) rig->ChangeTargetToEnemy();
        if (bloodFx) Instantiate(bloodFx, point, QuatIdentity());
    }

    // The Enemy tag decides the slow motion and camera turn above; damage depends instead on a
    // LocationDamage part whose owner is enabled.
    auto* part = other->GetComponent<LocationDamage>();
    AI* owner = part ? part->owner() : nullptr;
    if (!part || !owner || !owner->enabled()) return;  // a wall, or a body already out of the fight: fly on
    Vec3 from = Camera::main() ? Camera::main()->transform()->position() : transform()->position();
    // With damage 50, damageAdd 20 and a hold multiplier of 0.5, damageAddAmt is 10 and the blow
    // carries 60.
    part->ApplyDamage(Blow{.damage = ImpactDamage(), .attackDir = transform()->forward(), .attackerPos = from,
                           .attacker = gameObject(), .isPlayer = true});
    if (auto* body = other->GetComponent<Rigidbody>()) body->SetKinematic(false);
    gameObject()->SetActive(false);
}

void ArrowObject::Arrive() {
    Transform* t = target.get();
    GameObject* body = t ? t->gameObject() : nullptr;
    if (!body) return;
    transform()->SetPosition(t->position());
    // A hand-built contact sends the skip through the same impact code as a physical hit; its
    // point is the target's position, where the bullet now is.
    Collision contact;
    contact.gameObject = body;
    contact.rigidbody = body->GetComponent<Rigidbody>();
    contact.contacts.push_back(ContactPoint{.point = t->position()});
    OnCollisionEnter(contact);
}

void ArrowObject::RestTimeScale() {
    TimeManager::RestoreNormalTime();
    GlobalConstant::timeReset = true;
}

void ArrowObject::BulletBackOff() {
    if (GameObject* t = trail1.get()) t->SetActive(false);
    if (GameObject* t = trail2.get()) t->SetActive(true);
    // Detached, so it no longer moves with the bullet or goes inactive with it.
    if (GameObject* b = bulletBack.get()) b->transform()->SetParent(nullptr);
}

void ArrowObject::speedChang() {
    if (TimeManager* clock = Clock()) clock->slowdownLength = 3.0f;
}
