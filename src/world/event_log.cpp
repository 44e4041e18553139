/*
 * Turns the running hooks' calls into RunEvent records. record fills in train and station details
 * from the stores, counts the event under the train number and hands it to the sink. Each hook
 * then forwards the call to the inner hooks. Board and alight take their figures from the
 * passengers state's last record. eventJsonLine renders one event as a JSON line, and EventFile
 * streams such lines through an AtomicFileWriter that replaces the target only at commit.
 */
#include "world/event_log.h"

#include "passengers/boarding.h"
#include "passengers/passengers_state.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/game_clock.h"
#include "support/os_file.h"
#include "trains/platform_store.h"
#include "trains/station_store.h"
#include "trains/train_store.h"

namespace tetsuro {

// A value outside the enumerators falls through to "?".
const char* eventKindName(RunEvent::Kind k) {
    switch (k) {
        case RunEvent::Kind::Arrive: return "arrive";
        case RunEvent::Kind::Depart: return "depart";
        case RunEvent::Kind::Off: return "off";
        case RunEvent::Kind::Board: return "board";
        case RunEvent::Kind::Alight: return "alight";
    }
    return "?";
}

std::string clockText(int64_t clock) {
    const GameDateTime t = clockToDateTime(clock);
    char buf[64];
    // The month is stored from zero and the day is not, so only the month gets 1 added.
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", (long long)t.year, t.month + 1, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

std::string eventJsonLine(const RunEvent& e) {
    // Insertion order, so that every line reads alike: when, what, who, where.
    nlohmann::ordered_json j;
    j["tick"] = e.clock;
    j["time"] = clockText(e.clock);
    j["event"] = eventKindName(e.kind);
    j["train"] = e.train;
    j["train_name"] = e.trainName;
    // A train taken off has no station or platform, so those keys are left out of its line.
    if (e.kind != RunEvent::Kind::Off) {
        j["station"] = e.station;
        j["station_name"] = e.stationName;
        j["platform"] = e.platform;
        j["platform_record"] = e.platformRecord;
    }
    if (e.kind == RunEvent::Kind::Board) {
        j["boarded"] = e.people;
        j["from_house"] = e.house;
        j["from_office"] = e.office;
        j["pdh"] = e.pdh;
        j["pdo"] = e.pdo;
    } else if (e.kind == RunEvent::Kind::Alight) {
        j["alighted"] = e.people;
        j["to_house"] = e.house;
        j["to_office"] = e.office;
        j["distance"] = e.distance;
        j["speed"] = e.speed;
        j["riders"] = e.riders;
        j["fare"] = e.fare;
        j["notice"] = e.notice;
    }
    // A name the decoder could not make whole must not cost the line.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Caller data is copied first; kind and clock then override it. An invalid train leaves number -1,
// and its events are counted under -1.
void EventLog::record(RunEvent::Kind kind, int32_t ti, int32_t fi, int64_t clock, const RunEvent* data) {
    RunEvent e;
    if (data) e = *data;
    e.kind = kind;
    e.clock = clock;
    // Names are for the sink: counting alone needs none.
    const bool named = bool(m_sink);
    if (Train::isValid(ti)) {
        e.train = Train::m_n[size_t(ti)];
        if (named) e.trainName = Train::getName(ti).toUtf8();
    }
    // Platform fields are filled even when the platform's station is invalid; the station stays -1
    // then.
    if (kind != RunEvent::Kind::Off && Form::isValid(fi)) {
        e.platformRecord = fi;
        e.platform = Form::m_no[size_t(fi)];
        const int32_t si = Form::getSt(fi);
        if (Station::isValid(si)) {
            e.station = si;
            if (named) e.stationName = Station::getName(si).toUtf8();
        }
    }
    TrainEventCounts& c = m_counts[e.train];
    switch (kind) {
        case RunEvent::Kind::Arrive: ++c.arrivals; break;
        case RunEvent::Kind::Depart: ++c.departures; break;
        case RunEvent::Kind::Off: ++c.takenOff; break;
        case RunEvent::Kind::Board: ++c.boardings; break;
        case RunEvent::Kind::Alight: ++c.alightings; break;
    }
    ++m_events;
    // The sink sees the event only after it has been counted.
    if (m_sink) m_sink(e);
}

void EventLog::arrived(int32_t ti, int32_t fi, int64_t clock) {
    // Recorded before forwarding, so the log's order follows the calls.
    record(RunEvent::Kind::Arrive, ti, fi, clock);
    if (m_inner) m_inner->arrived(ti, fi, clock);
}

void EventLog::departed(int32_t ti, int32_t fi, int64_t clock) {
    record(RunEvent::Kind::Depart, ti, fi, clock);
    if (m_inner) m_inner->departed(ti, fi, clock);
}

void EventLog::takenOff(int32_t ti, int64_t clock) {
    // Recorded before the inner hooks run: the train is still on the track
    // and still has its name.
    record(RunEvent::Kind::Off, ti, -1, clock);
    if (m_inner) m_inner->takenOff(ti, clock);
}

// What the stop did is the world's record of it; a test run did nothing
// and writes no line.
void EventLog::alight(int32_t ti, int32_t fi) {
    // The stop is logged only when a passengers state exists and its last record is done for this
    // very train and platform. Otherwise nothing is recorded, but the inner hooks still run. The
    // clock comes from the record, not the caller.
    const AlightRecord* a = currentState().passengers ? &passengersState().lastAlight : nullptr;
    if (a && a->done && a->train == ti && a->form == fi) {
        RunEvent d;
        d.people = a->alighted, d.house = a->toHouse, d.office = a->toOffice;
        d.distance = a->distance, d.speed = a->speed, d.riders = a->riders, d.fare = a->fare;
        // The notice is derived from the same distance, speed, riders and fare written into the
        // line.
        d.notice = Boarding::fareNotice(a->distance, a->speed, a->riders, a->fare);
        record(RunEvent::Kind::Alight, ti, fi, a->clock, &d);
    }
    if (m_inner) m_inner->alight(ti, fi);
}

void EventLog::board(int32_t ti, int32_t fi) {
    const BoardRecord* b = currentState().passengers ? &passengersState().lastBoard : nullptr;
    if (b && b->done && b->train == ti && b->form == fi) {
        RunEvent d;
        d.people = b->boarded, d.house = b->fromHouse, d.office = b->fromOffice, d.pdh = b->pdh, d.pdo = b->pdo;
        record(RunEvent::Kind::Board, ti, fi, b->clock, &d);
    }
    if (m_inner) m_inner->board(ti, fi);
}

void EventLog::travellersAdvance(int64_t ticks) {
    // Passed on unrecorded.
    if (m_inner) m_inner->travellersAdvance(ticks);
}

void EventLog::selectTrain(int32_t ti) {
    if (m_inner) m_inner->selectTrain(ti);
}

void EventLog::headOnPlatform(int32_t ti, int32_t fi) {
    if (m_inner) m_inner->headOnPlatform(ti, fi);
}

// A train with no events yields zero counts.
TrainEventCounts EventLog::countsOf(int32_t trainNumber) const {
    auto it = m_counts.find(trainNumber);
    return it == m_counts.end() ? TrainEventCounts{} : it->second;
}

EventFile::EventFile(const std::string& path) : m_writer(std::make_unique<AtomicFileWriter>(path)) {}

// The first failure recorded here outranks the writer's own message.
std::string EventFile::error() const {
    if (!m_error.empty()) return m_error;
    return m_writer ? m_writer->error() : std::string();
}

void EventFile::write(const RunEvent& e) {
    if (!ok()) return;
    std::string line = eventJsonLine(e);
    line += '\n';
    // Only writes the writer accepts count as lines.
    if (m_writer->write(line.data(), line.size())) ++m_lines;
}

void EventFile::writeLine(const std::string& text) {
    if (!ok()) return;
    const std::string line = text + "\n";
    if (m_writer->write(line.data(), line.size())) ++m_lines;
}

bool EventFile::prepare() {
    if (!m_writer) return false;
    // A writer failure is kept only when no earlier error exists, so error() names the first
    // failure.
    if (!m_writer->prepare() && m_error.empty()) m_error = m_writer->error();
    return m_error.empty();
}

bool EventFile::commit() {
    if (!m_writer) return false;
    const CommitResult r = m_writer->commit();
    if (!r && m_error.empty()) m_error = r.reason;
    return bool(r);
}

void EventFile::abandon() {
    if (m_writer) m_writer->abandon();
}

}  // namespace tetsuro
