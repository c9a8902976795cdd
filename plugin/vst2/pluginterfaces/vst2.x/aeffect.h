// The plug-in's VST 2.4 interface comes from Debian's FST headers; the
// framework asks for it under the path the original SDK used.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
