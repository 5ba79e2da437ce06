/*
 * Checks, measures and decodes Ogg Vorbis files held in memory, and streams them block by block.
 * ReadOgg is the common path behind Inspect, Decode and Load: it checks the page structure, pulls
 * out the three header packets and walks the setup header before libvorbisfile opens the data,
 * then fills in the format and decodes if asked. OggStream opens the library without those checks,
 * so it expects data that one of the three has accepted. In both, the decoder keeps reading from
 * the caller's bytes, which must stay in place while it is open.
 */
#include "platform/audio/OggDecoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rifle {
namespace {

// libvorbisfile reads through these from a block of memory.
struct MemoryFile {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Stays between 0 and size; MemRead subtracts it from size unsigned.
    std::size_t pos = 0;
};

std::size_t MemRead(void* ptr, std::size_t size, std::size_t n, void* src) {
    auto* f = static_cast<MemoryFile*>(src);
    if (size == 0) return 0;
    // Whole items only, as with fread, and 0 at the end of the data.
    const std::size_t want = std::min(n, (f->size - f->pos) / size);
    std::memcpy(ptr, f->data + f->pos, want * size);
    f->pos += want * size;
    return want;
}

int MemSeek(void* src, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos) : static_cast<ogg_int64_t>(f->size);
    ogg_int64_t to = base + offset;
    // Seeking to exactly size is allowed: it is the end position, used to find the length.
    if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
    f->pos = static_cast<std::size_t>(to);
    return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<MemoryFile*>(src)->pos); }

// The close callback is null because the memory belongs to the caller.
const ov_callbacks kMemoryCallbacks = {MemRead, MemSeek, nullptr, MemTell};

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not a Vorbis stream";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "damaged Vorbis header";
        case OV_EREAD: return "read error";
        default: return "cannot open the Vorbis stream (code " + std::to_string(code) + ")";
    }
}

// Walks every page: the capture pattern and checksum of each, one logical
// stream, and an end-of-stream mark on the last.
bool CheckPages(const std::uint8_t* data, std::size_t size, std::string& error) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes in at once, so a page that needs more bytes has been cut short.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (!buffer) {
        ogg_sync_clear(&sync);
        error = "file too large";
        return false;
    }
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    std::size_t at = 0;
    long serial = 0;
    int pages = 0;
    bool ended = false;
    bool ok = true;
    ogg_page page;
    while (ok && at < size) {
        // Gives the page's length, a negative count when bytes had to be skipped, or 0 when the
        // page is incomplete. Pages must follow one another without gaps, so a skip counts as
        // damage.
        long n = ogg_sync_pageseek(&sync, &page);
        if (n < 0) {
            error = "damaged page at byte " + std::to_string(at) + " (lost sync or bad checksum)";
            ok = false;
        } else if (n == 0) {
            error = "truncated page at byte " + std::to_string(at) + " (" + std::to_string(size - at) + " bytes left)";
            ok = false;
        } else {
            if (ended) {
                error = "data after the end of the stream at byte " + std::to_string(at);
                ok = false;
            } else if (pages == 0) {
                serial = ogg_page_serialno(&page);
                if (!ogg_page_bos(&page)) {
                    error = "first page at byte 0 does not begin a stream";
                    ok = false;
                }
            } else if (ogg_page_serialno(&page) != serial) {
                error = "a second logical stream at byte " + std::to_string(at) + " (only one is played)";
                ok = false;
            } else if (ogg_page_pageno(&page) != pages) {
                // Pages are numbered from 0, so the count of pages seen so far is the number
                // expected here.
                error = "page " + std::to_string(pages) + " is missing before byte " + std::to_string(at);
                ok = false;
            }
            ended = ogg_page_eos(&page) != 0;
            ++pages;
            at += static_cast<std::size_t>(n);
        }
    }
    ogg_sync_clear(&sync);
    if (ok && !ended) {
        error = "the stream has no end (its last page, ending at byte " + std::to_string(size) + ", lacks the end mark)";
        ok = false;
    }
    return ok;
}

// The stream's first `count` packets (the Vorbis headers), from pages that
// CheckPages passed.
bool HeaderPackets(const std::uint8_t* data, std::size_t size, int count, std::vector<std::vector<std::uint8_t>>& out) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    ogg_packet packet;
    // A page can hold several packets and a packet can span pages, so pages go in until enough
    // packets have come out.
    while (static_cast<int>(out.size()) < count && ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        // packet points into the stream's own memory, which later calls reuse, so the bytes are
        // copied out.
        while (static_cast<int>(out.size()) < count && ogg_stream_packetout(&stream, &packet) == 1)
            out.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    if (started) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return static_cast<int>(out.size()) == count;
}

// Bits needed to write v: 0 gives 0, 5 gives 3, 8 gives 4.
int BitsFor(long v) {
    int n = 0;
    for (; v > 0; v >>= 1) ++n;
    return n;
}

// The greatest r with r^dim <= entries.
long Lookup1Values(long entries, long dim) {
    // The floating-point root may land one off, so it is a first guess that the two loops correct.
    // For 81 entries and 4 dimensions the answer is 3, even if pow gives 2.9999 and the guess is
    // 2.
    long r = static_cast<long>(std::floor(std::pow(static_cast<double>(entries), 1.0 / static_cast<double>(dim))));
    auto fits = [&](long v) {
        double p = 1;
        for (long i = 0; i < dim && p <= static_cast<double>(entries); ++i) p *= static_cast<double>(v);
        return p <= static_cast<double>(entries);
    };
    while (r > 0 && !fits(r)) --r;
    while (fits(r + 1)) ++r;
    return r;
}

// Reads the setup header up to its residues, in the order the Vorbis I format
// lays it out. libvorbis divides by a codebook's dimensions and by a
// residue's partition size while decoding, and reads a header cut short as
// zeros, so a file whose setup header runs out, or holds a codebook with no
// dimensions or entries, or refers to a codebook it lacks, would stop the
// program: it is refused with what is wrong.
bool CheckSetup(std::vector<std::uint8_t>& setup, std::string& error) {
    if (setup.size() < 7 || setup[0] != 5 || std::memcmp(setup.data() + 1, "vorbis", 6) != 0) {
        error = "the third header is not a Vorbis setup header";
        return false;
    }
    oggpack_buffer b;
    oggpack_readinit(&b, setup.data() + 7, static_cast<int>(setup.size() - 7));
    bool overrun = false;
    // After the data runs out each read gives 0 and overrun stays set. A group of fields can
    // therefore be read and overrun tested once, but the long loops over entries test it as they
    // go.
    auto rd = [&](int bits) -> long {
        if (overrun) return 0;
        long v = bits == 0 ? 0 : oggpack_read(&b, bits);
        if (v < 0) {
            overrun = true;
            return 0;
        }
        return v;
    };
    auto cut = [&](const std::string& where) {
        error = "the setup header ends inside " + where;
        return false;
    };
    // The count is stored less one, so there is at least one codebook and index 0 exists even
    // after an overrun.
    const long books = rd(8) + 1;
    std::vector<long> dims;
    for (long k = 0; k < books; ++k) {
        const std::string which = "codebook " + std::to_string(k);
        if (rd(24) != 0x564342) {
            // An overrun reads as 0 and fails the pattern too, so it is told apart first.
            if (overrun) return cut(which);
            error = which + " of the setup header has no sync pattern";
            return false;
        }
        const long dim = rd(16);
        const long entries = rd(24);
        if (overrun) return cut(which);
        if (dim == 0 || entries == 0) {
            error = which + " of the setup header has no " + (dim == 0 ? "dimensions" : "entries");
            return false;
        }
        dims.push_back(dim);
        // Code lengths come in two layouts. In this one each entry has a 5-bit length, preceded in
        // a sparse book by a bit telling whether the entry is used.
        if (rd(1) == 0) {
            const long sparse = rd(1);
            for (long e = 0; e < entries && !overrun; ++e)
                if (sparse == 0 || rd(1) == 1) rd(5);
        } else {
            rd(5);
            for (long e = 0; e < entries && !overrun;) {
                // Ordered layout: after a starting length come the numbers of entries sharing each
                // successive length, written in just enough bits for what is left. With 5 left
                // that is 3 bits, which can hold up to 7, hence the check below. A count of 0 is
                // accepted: it still uses up bits, so the loop ends.
                const long n = rd(BitsFor(entries - e));
                if (e + n > entries) {
                    error = which + " of the setup header has more code lengths than entries";
                    return false;
                }
                e += n;
            }
        }
        const long lookup = rd(4);
        if (lookup == 1 || lookup == 2) {
            rd(32);
            rd(32);
            const long valueBits = rd(4) + 1;
            rd(1);
            // Type 1 shares one list of values among the dimensions, type 2 stores them for each
            // entry: 81 entries of 4 dimensions give 3 values or 324.
            const long values = lookup == 1 ? Lookup1Values(entries, dim) : entries * dim;
            for (long v = 0; v < values && !overrun; ++v) rd(static_cast<int>(valueBits));
        } else if (lookup != 0) {
            error = which + " of the setup header has an unknown lookup type " + std::to_string(lookup);
            return false;
        }
        if (overrun) return cut(which);
    }
    // Past the end of the data k is 0, which passes, so a cut header is reported as cut and not as
    // a bad codebook.
    auto book = [&](long k, const std::string& user) {
        if (k >= books) {
            error = user + " of the setup header names codebook " + std::to_string(k) + " of " + std::to_string(books);
            return false;
        }
        return true;
    };
    const long times = rd(6) + 1;
    for (long i = 0; i < times; ++i)
        if (rd(16) != 0 && !overrun) {
            error = "the setup header has an unknown time transform";
            return false;
        }
    const long floors = rd(6) + 1;
    for (long f = 0; f < floors; ++f) {
        const std::string which = "floor " + std::to_string(f);
        const long type = rd(16);
        if (overrun) return cut(which);
        if (type == 0) {
            rd(8), rd(16), rd(16), rd(6), rd(8);
            const long n = rd(4) + 1;
            for (long i = 0; i < n; ++i)
                if (!book(rd(8), which)) return false;
        } else if (type == 1) {
            const long partitions = rd(5);
            std::vector<long> classOf(static_cast<std::size_t>(partitions));
            long maxClass = -1;
            // Classes are described from 0 to the highest one named, including those no partition
            // uses. With no partitions maxClass stays -1 and no class is read.
            for (long& c : classOf) maxClass = std::max(maxClass, c = rd(4));
            std::vector<long> classDims(static_cast<std::size_t>(maxClass + 1));
            for (long c = 0; c <= maxClass; ++c) {
                classDims[static_cast<std::size_t>(c)] = rd(3) + 1;
                const long subclasses = rd(2);
                if (subclasses && !book(rd(8), which)) return false;
                // 2 subclass bits mean 4 codebook numbers, each stored plus one so that 0 can
                // stand for none.
                for (long j = 0; j < (1L << subclasses); ++j) {
                    const long sub = rd(8) - 1;  // -1: none
                    if (sub >= 0 && !book(sub, which)) return false;
                }
            }
            rd(2);
            const int rangeBits = static_cast<int>(rd(4));
            for (long c : classOf)
                for (long j = 0; j < classDims[static_cast<std::size_t>(c)]; ++j) rd(rangeBits);
        } else {
            error = which + " of the setup header has an unknown type " + std::to_string(type);
            return false;
        }
        if (overrun) return cut(which);
    }
    const long residues = rd(6) + 1;
    for (long r = 0; r < residues; ++r) {
        const std::string which = "residue " + std::to_string(r);
        const long type = rd(16);
        if (overrun) return cut(which);
        if (type > 2) {
            error = which + " of the setup header has an unknown type " + std::to_string(type);
            return false;
        }
        // Begin, end and partition size. The size is stored less one, so it cannot come out as 0.
        rd(24), rd(24), rd(24);
        const long classifications = rd(6) + 1;
        if (!book(rd(8), which)) return false;
        std::vector<long> cascade(static_cast<std::size_t>(classifications));
        // One bit per pass that has a codebook: low 5 and high 2 give 2 * 8 + 5 = 21, binary
        // 10101, so three codebook numbers follow for it.
        for (long& c : cascade) {
            const long low = rd(3);
            c = rd(1) ? rd(5) * 8 + low : low;
        }
        for (long c : cascade)
            for (int j = 0; j < 8; ++j)
                if ((c >> j) & 1)
                    if (!book(rd(8), which)) return false;
        if (overrun) return cut(which);
    }
    // What follows the residues in the header is left unread.
    return true;
}

}  // namespace

bool OggDecoder::Recognises(const std::uint8_t* data, std::size_t size) {
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

namespace {

// Checks the pages, opens the stream once and reads its format and length;
// with `out`, and when it lasts at most `decodeUpTo` seconds, decodes every
// sample into it as well.
bool ReadOgg(const std::uint8_t* data, std::size_t size, OggInfo& info, AudioClip* out, double decodeUpTo,
             std::string& error) {
    if (!OggDecoder::Recognises(data, size)) {
        error = "not an Ogg file (no OggS capture pattern at byte 0)";
        return false;
    }
    if (!CheckPages(data, size, error)) return false;
    std::vector<std::vector<std::uint8_t>> headers;
    if (!HeaderPackets(data, size, 3, headers)) {
        error = "the stream lacks its three Vorbis headers";
        return false;
    }
    // Has to run before the library opens the stream, for the reasons given at CheckSetup.
    if (!CheckSetup(headers[2], error)) return false;
    MemoryFile mem{data, size, 0};
    OggVorbis_File vf;
    int rc = ov_open_callbacks(&mem, &vf, nullptr, 0, kMemoryCallbacks);
    if (rc < 0) {
        error = OpenError(rc);
        return false;
    }
    // From here on a failure clears ok and falls through, so that ov_clear runs on each path.
    bool ok = true;
    const vorbis_info* vi = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (!vi) {
        error = "no Vorbis stream information";
        ok = false;
    } else if (vi->channels < 1 || vi->channels > OggDecoder::kMaxChannels) {
        error = "unsupported channel count " + std::to_string(vi->channels) + " (mono or stereo only)";
        ok = false;
    } else if (vi->rate < 1 || vi->rate > OggDecoder::kMaxRate) {
        error = "bad sample rate " + std::to_string(vi->rate);
        ok = false;
    } else if (total <= 0) {
        error = "the stream holds no samples";
        ok = false;
    } else if (static_cast<double>(total) / static_cast<double>(vi->rate) > OggDecoder::kMaxSeconds) {
        error = "the stream is longer than " + std::to_string(static_cast<int>(OggDecoder::kMaxSeconds)) + " s";
        ok = false;
    } else {
        info.channels = vi->channels;
        info.frequency = static_cast<int>(vi->rate);
        info.frames = total;
    }
    // Taken when there is no output clip or the stream is longer than decodeUpTo; out is then left
    // as it was.
    if (ok && !(out && static_cast<double>(info.frames) / info.frequency <= decodeUpTo)) {
        // Not decoded now: still make the decoder build its tables from the
        // setup header (libvorbis does it at the first read), since a file
        // whose tables cannot be built leaves it unfit to read or seek.
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 1, &section);
        if (n < 0 && n != OV_HOLE) {
            error = "the stream cannot be decoded (its setup header does not build a decoder)";
            ok = false;
        }
    } else if (ok) {
        const std::size_t ch = static_cast<std::size_t>(info.channels);
        const std::size_t want = static_cast<std::size_t>(info.frames) * ch;
        std::vector<float> samples;
        samples.reserve(want);
        int section = 0;
        while (samples.size() < want) {
            float** pcm = nullptr;
            long n = ov_read_float(&vf, &pcm, 4096, &section);
            // A gap is skipped; the shortfall shows in the count after the loop.
            if (n == OV_HOLE) continue;
            if (n <= 0) break;
            // The library hands out one array per channel, while the clip wants them interleaved.
            // Samples that are not finite become silence.
            for (long i = 0; i < n && samples.size() < want; ++i)
                for (std::size_t c = 0; c < ch; ++c) samples.push_back(std::isfinite(pcm[c][i]) ? pcm[c][i] : 0.0f);
        }
        if (samples.size() < want) {
            error = "damaged audio data: decoding stopped at sample frame " + std::to_string(samples.size() / ch) + " of " +
                    std::to_string(info.frames);
            ok = false;
        } else {
            // The clip is written once decoding is complete, so a failure leaves it untouched.
            out->channels = info.channels;
            out->frequency = info.frequency;
            out->samples = std::move(samples);
        }
    }
    ov_clear(&vf);
    return ok;
}

}  // namespace

bool OggDecoder::Inspect(const std::uint8_t* data, std::size_t size, OggInfo& info, std::string& error) {
    return ReadOgg(data, size, info, nullptr, 0, error);
}

// Streams over kMaxSeconds are refused earlier, so with this limit an accepted one is always
// decoded in full.
bool OggDecoder::Decode(const std::uint8_t* data, std::size_t size, AudioClip& out, std::string& error) {
    OggInfo info;
    return ReadOgg(data, size, info, &out, kMaxSeconds, error);
}

// A stream longer than decodeUpToSeconds still succeeds, with info filled and out untouched.
bool OggDecoder::Load(const std::uint8_t* data, std::size_t size, double decodeUpToSeconds, OggInfo& info, AudioClip& out,
                      std::string& error) {
    return ReadOgg(data, size, info, &out, decodeUpToSeconds, error);
}

struct OggStream::Impl {
    // vf keeps a pointer to mem, so the two live together behind impl_, at an address that does
    // not move.
    MemoryFile mem;
    OggVorbis_File vf{};
    bool open = false;
    // Set by a read error and cleared by Seek or Open; while set, Read gives 0.
    bool failed = false;
};

OggStream::OggStream() : impl_(std::make_unique<Impl>()) {}
OggStream::~OggStream() { Close(); }

bool OggStream::Open(const std::uint8_t* data, std::size_t size, std::string& error) {
    Close();
    impl_->mem = MemoryFile{data, size, 0};
    int rc = ov_open_callbacks(&impl_->mem, &impl_->vf, nullptr, 0, kMemoryCallbacks);
    if (rc < 0) {
        error = OpenError(rc);
        return false;
    }
    const vorbis_info* vi = ov_info(&impl_->vf, -1);
    if (!vi || vi->channels < 1 || vi->channels > OggDecoder::kMaxChannels) {
        // Cleared by hand because open is not set yet, so Close would skip it.
        ov_clear(&impl_->vf);
        error = "unsupported channel count";
        return false;
    }
    channels_ = vi->channels;
    impl_->open = true;
    impl_->failed = false;
    return true;
}

void OggStream::Close() {
    if (impl_ && impl_->open) ov_clear(&impl_->vf);
    if (impl_) impl_->open = false;
    channels_ = 0;
}

bool OggStream::isOpen() const { return impl_->open; }

// Gives the number of frames written, fewer than asked at the end of the data or after an error.
// out needs room for frames times the channel count.
long OggStream::Read(float* out, long frames) {
    if (!impl_->open || impl_->failed || frames <= 0) return 0;
    long done = 0;
    int section = 0;
    while (done < frames) {
        float** pcm = nullptr;
        long n = ov_read_float(&impl_->vf, &pcm, static_cast<int>(std::min<long>(frames - done, 4096)), &section);
        if (n == OV_HOLE) continue;  // a gap in the data: skip on to the next packet
        if (n <= 0) {
            if (n < 0) impl_->failed = true;
            break;
        }
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels_; ++c) {
                float v = pcm[c][i];
                out[(done + i) * channels_ + c] = std::isfinite(v) ? v : 0.0f;
            }
        done += n;
    }
    return done;
}

// Negative frames count as 0. A seek also gives a stream that failed another try.
bool OggStream::Seek(std::int64_t frame) {
    if (!impl_->open) return false;
    impl_->failed = false;
    return ov_pcm_seek(&impl_->vf, std::max<std::int64_t>(0, frame)) == 0;
}

}  // namespace rifle
