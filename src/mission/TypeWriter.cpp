/*
 * Picks a random code on Awake and types it out in a coroutine, which then sets off the drop
 * animation and spawns a model at the player. An empty numberList skips the whole sequence, the
 * drop included.
 */
#include "mission/TypeWriter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

using namespace rifle;

RIFLEMAN_COMPONENT(TypeWriter);

void TypeWriter::Describe(TypeInfo<TypeWriter>& t) {
    t.field("txt", &TypeWriter::txt)
        .field("anim", &TypeWriter::anim)
        .field("C4Model", &TypeWriter::C4Model)
        .field("typeSource", &TypeWriter::typeSource)
        .field("typeSound", &TypeWriter::typeSound)
        .field("story", &TypeWriter::story)
        .field("numberList", &TypeWriter::numberList)
        .operation("Typing", &TypeWriter::Typing);
}

void TypeWriter::Awake() {
    if (numberList.empty()) return;
    story = numberList[static_cast<size_t>(Random::Range(0, static_cast<int>(numberList.size())))];
    if (TextMesh* t = txt.get()) t->text.clear();
    StartCoroutine(Typing());
}

Routine TypeWriter::Typing() {
    // Loops over a copy, so a change to story during the waits cannot upset the iteration.
    for (char c : std::string(story)) {
        if (TextMesh* t = txt.get()) t->text.push_back(c);
        if (AudioSource* s = typeSource.get()) s->PlayOneShot(typeSound, 1.0f);
        // The wait also follows the last character, so nine characters take 4.5 s before the drop.
        co_await WaitForSeconds(kCharacterDelay);
    }
    if (Animator* a = anim.get()) a->SetBool("IsDrop", true);
    if (!C4Model) co_return;
    if (GameObject* player = GameObject::FindWithTag("Player"))
        Instantiate(C4Model, player->transform()->position(), QuatIdentity());
}
