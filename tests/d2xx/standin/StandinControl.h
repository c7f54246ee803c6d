#pragma once
// How a test drives the stand-in libftd2xx.so besides the seven D2XX calls: which adapters are
// attached and which simulated bus answers behind them. The test looks these up with dlsym in
// the library the D2XX layer loaded.

extern "C" {

// Replaces the attached adapters by `descriptions` ('\n' between them; empty: no adapter) and
// serves `bus` (an orvalis::sim::Bus owned by the caller) behind each of them; a null bus restores
// the library's own. Handles opened before become invalid.
void standin_reset(const char* descriptions, void* bus);
// Pulls adapter `index` out: it leaves the list, and its open handle fails from now on.
void standin_unplug(int index);
// Plugs an adapter with `description` in behind the others.
void standin_plug(const char* description);
// Every D2XX call since the last take, one line each ("FT_Open 1", "FT_SetBaudRate 19200").
const char* standin_takeCalls();
}

using StandinResetFn = void (*)(const char*, void*);
using StandinUnplugFn = void (*)(int);
using StandinPlugFn = void (*)(const char*);
using StandinTakeCallsFn = const char* (*)();
