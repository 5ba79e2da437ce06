/*
 * Runs the briefing voice from two sides: a repeating call starts the clips, and Update sets the
 * volume every frame, so a line already playing goes mute as soon as the mission ends or pauses.
 * Both ask the same Silenced test. The clip list is looked up anew at each play, while playclip
 * carries the position over.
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
        .field("languageclips", &InstructionController::languageclips)
        .field("source", &InstructionController::source)
        .field("playclip", &InstructionController::playclip)
        .operation("PlayInstruction", &InstructionController::PlayInstruction);
}

void InstructionController::Start() {
    ReportUnknownLanguages(languageclips, "InstructionController on " + ObjectPath(gameObject()));
    InvokeRepeating("PlayInstruction", 6.0f, 12.0f);
}

const std::vector<AudioClipRef>& InstructionController::Clips() const {
    return ClipsOfLanguage(languageclips, instructionclip);
}

void InstructionController::PlayInstruction() {
    // A silenced turn leaves playclip alone, so the same line is due at the next turn.
    if (Silenced()) return;
    AudioSource* s = source.get();
    const std::vector<AudioClipRef>& clips = Clips();
    if (!s || clips.empty()) {
        Log::Error("InstructionController on " + ObjectPath(gameObject()) + ": no source or no clips");
        return;
    }
    // With three clips the turns play 0, 1, 2, 0, 0, 1, since this branch leaves the index at 0.
    // It also catches an index too high for a language with fewer clips.
    if (playclip < 0 || playclip >= static_cast<int>(clips.size())) {
        playclip = 0;
        s->clip = clips[0];
        s->Play();
        return;
    }
    s->clip = clips[static_cast<size_t>(playclip)];
    s->Play();
    ++playclip;
}

void InstructionController::Update() {
    if (AudioSource* s = source.get()) s->volume = Silenced() ? 0.0f : 0.7f;
}
