/*
 * Plays the clips on a repeating timer and mutes them by volume. PlayInstruction starts the clip
 * at playclip, while Update applies the same Silenced test to the source, so a clip already
 * running goes quiet without being stopped.
 */
#include "mission/InstructionController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "state/GlobalConstant.h"

using namespace rifle;

RIFLEMAN_COMPONENT(InstructionController);

namespace {

bool Silenced() {
    return GlobalConstant::isSuccess || GlobalConstant::isGameOver || GlobalConstant::isPause ||
           GlobalConstant::isPartnerDie;
}

}  // namespace

void InstructionController::Describe(TypeInfo<InstructionController>& t) {
    t.field("instructionclip", &InstructionController::instructionclip)
        .field("source", &InstructionController::source)
        .field("playclip", &InstructionController::playclip)
        .operation("PlayInstruction", &InstructionController::PlayInstruction);
}

void InstructionController::Start() { InvokeRepeating("PlayInstruction", 6.0f, 12.0f); }

void InstructionController::PlayInstruction() {
    // A silenced turn leaves playclip alone, so the same clip is due at the next one.
    if (Silenced()) return;
    AudioSource* s = source.get();
    if (!s || instructionclip.empty()) {
        Log::Error("InstructionController on " + ObjectPath(gameObject()) + ": no source or no clips");
        return;
    }
    // With three clips, index 3 lands here and leaves playclip at 0, so the turns play 0, 1, 2, 0,
    // 0, 1.
    if (playclip < 0 || playclip >= static_cast<int>(instructionclip.size())) {
        playclip = 0;
        s->clip = instructionclip[0];
        s->Play();
        return;
    }
    s->clip = instructionclip[static_cast<size_t>(playclip)];
    s->Play();
    ++playclip;
}

void InstructionController::Update() {
    if (AudioSource* s = source.get()) s->volume = Silenced() ? 0.0f : 0.7f;
}
