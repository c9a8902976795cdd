// The VST 2.4 numbers that FST does not know. FST gives such a name a placeholder (100000 plus its line
// in fst.h), or 0 for a flag, so a wrapper built on FST alone answers and sends numbers no host uses:
// the host's bypass request would reach nothing and a mono bus's speaker would be of type 100389.
//
// An enumerator cannot be given another value, and a macro holding the bare number would not survive
// the framework's use: it includes these headers inside its own namespace Vst2 and writes qualified
// names such as Vst2::effSetBypass, which "#define effSetBypass 44" would turn into Vst2::44. So each
// name gets a constant of our own beside FST's enumerator, in whatever namespace the includer has
// opened, with the enumerator's own type (the framework stores host opcodes in FST's enumeration
// type), and from here on a macro maps the name onto that constant: Vst2::effSetBypass then reads
// Vst2::pardune_effSetBypass.
//
// Only included after FST's header, by aeffect.h and aeffectx.h; vst2numberchecks.h pins the result.
#pragma once

// The placeholders are marked deprecated; naming them for their type here is no use of their value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#define PARDUNE_VST2_NUMBER(name, number) \
    constexpr auto pardune_##name = static_cast<decltype (name)> (number);

// Effect opcodes: what the host asks of the plug-in.
PARDUNE_VST2_NUMBER (effSetBypass, 44)
#define effSetBypass pardune_effSetBypass
PARDUNE_VST2_NUMBER (effGetTailSize, 52)
#define effGetTailSize pardune_effGetTailSize
PARDUNE_VST2_NUMBER (effKeysRequired, 57)
#define effKeysRequired pardune_effKeysRequired
PARDUNE_VST2_NUMBER (effGetNumMidiInputChannels, 78)
#define effGetNumMidiInputChannels pardune_effGetNumMidiInputChannels
PARDUNE_VST2_NUMBER (effGetNumMidiOutputChannels, 79)
#define effGetNumMidiOutputChannels pardune_effGetNumMidiOutputChannels

// Host opcodes: what the plug-in tells or asks the host.
PARDUNE_VST2_NUMBER (audioMasterIOChanged, 13)
#define audioMasterIOChanged pardune_audioMasterIOChanged
PARDUNE_VST2_NUMBER (audioMasterVendorSpecific, 35)
#define audioMasterVendorSpecific pardune_audioMasterVendorSpecific
PARDUNE_VST2_NUMBER (audioMasterUpdateDisplay, 42)
#define audioMasterUpdateDisplay pardune_audioMasterUpdateDisplay

// Pin property flags.
PARDUNE_VST2_NUMBER (kVstPinIsActive, 1)
#define kVstPinIsActive pardune_kVstPinIsActive
PARDUNE_VST2_NUMBER (kVstPinIsStereo, 2)
#define kVstPinIsStereo pardune_kVstPinIsStereo
PARDUNE_VST2_NUMBER (kVstPinUseSpeaker, 4)
#define kVstPinUseSpeaker pardune_kVstPinUseSpeaker

// Speaker arrangement types; FST knows the empty, user-defined, mono, stereo and 10.2 ones.
PARDUNE_VST2_NUMBER (kSpeakerArrStereoSurround, 2)
#define kSpeakerArrStereoSurround pardune_kSpeakerArrStereoSurround
PARDUNE_VST2_NUMBER (kSpeakerArrStereoCenter, 3)
#define kSpeakerArrStereoCenter pardune_kSpeakerArrStereoCenter
PARDUNE_VST2_NUMBER (kSpeakerArrStereoSide, 4)
#define kSpeakerArrStereoSide pardune_kSpeakerArrStereoSide
PARDUNE_VST2_NUMBER (kSpeakerArrStereoCLfe, 5)
#define kSpeakerArrStereoCLfe pardune_kSpeakerArrStereoCLfe
PARDUNE_VST2_NUMBER (kSpeakerArr30Cine, 6)
#define kSpeakerArr30Cine pardune_kSpeakerArr30Cine
PARDUNE_VST2_NUMBER (kSpeakerArr30Music, 7)
#define kSpeakerArr30Music pardune_kSpeakerArr30Music
PARDUNE_VST2_NUMBER (kSpeakerArr31Cine, 8)
#define kSpeakerArr31Cine pardune_kSpeakerArr31Cine
PARDUNE_VST2_NUMBER (kSpeakerArr31Music, 9)
#define kSpeakerArr31Music pardune_kSpeakerArr31Music
PARDUNE_VST2_NUMBER (kSpeakerArr40Cine, 10)
#define kSpeakerArr40Cine pardune_kSpeakerArr40Cine
PARDUNE_VST2_NUMBER (kSpeakerArr40Music, 11)
#define kSpeakerArr40Music pardune_kSpeakerArr40Music
PARDUNE_VST2_NUMBER (kSpeakerArr41Cine, 12)
#define kSpeakerArr41Cine pardune_kSpeakerArr41Cine
PARDUNE_VST2_NUMBER (kSpeakerArr41Music, 13)
#define kSpeakerArr41Music pardune_kSpeakerArr41Music
PARDUNE_VST2_NUMBER (kSpeakerArr50, 14)
#define kSpeakerArr50 pardune_kSpeakerArr50
PARDUNE_VST2_NUMBER (kSpeakerArr51, 15)
#define kSpeakerArr51 pardune_kSpeakerArr51
PARDUNE_VST2_NUMBER (kSpeakerArr60Cine, 16)
#define kSpeakerArr60Cine pardune_kSpeakerArr60Cine
PARDUNE_VST2_NUMBER (kSpeakerArr60Music, 17)
#define kSpeakerArr60Music pardune_kSpeakerArr60Music
PARDUNE_VST2_NUMBER (kSpeakerArr61Cine, 18)
#define kSpeakerArr61Cine pardune_kSpeakerArr61Cine
PARDUNE_VST2_NUMBER (kSpeakerArr61Music, 19)
#define kSpeakerArr61Music pardune_kSpeakerArr61Music
PARDUNE_VST2_NUMBER (kSpeakerArr70Cine, 20)
#define kSpeakerArr70Cine pardune_kSpeakerArr70Cine
PARDUNE_VST2_NUMBER (kSpeakerArr70Music, 21)
#define kSpeakerArr70Music pardune_kSpeakerArr70Music
PARDUNE_VST2_NUMBER (kSpeakerArr71Cine, 22)
#define kSpeakerArr71Cine pardune_kSpeakerArr71Cine
PARDUNE_VST2_NUMBER (kSpeakerArr71Music, 23)
#define kSpeakerArr71Music pardune_kSpeakerArr71Music
PARDUNE_VST2_NUMBER (kSpeakerArr80Cine, 24)
#define kSpeakerArr80Cine pardune_kSpeakerArr80Cine
PARDUNE_VST2_NUMBER (kSpeakerArr80Music, 25)
#define kSpeakerArr80Music pardune_kSpeakerArr80Music
PARDUNE_VST2_NUMBER (kSpeakerArr81Cine, 26)
#define kSpeakerArr81Cine pardune_kSpeakerArr81Cine
PARDUNE_VST2_NUMBER (kSpeakerArr81Music, 27)
#define kSpeakerArr81Music pardune_kSpeakerArr81Music

// Speaker types; FST knows left and right.
PARDUNE_VST2_NUMBER (kSpeakerC, 3)
#define kSpeakerC pardune_kSpeakerC
PARDUNE_VST2_NUMBER (kSpeakerLfe, 4)
#define kSpeakerLfe pardune_kSpeakerLfe
PARDUNE_VST2_NUMBER (kSpeakerLs, 5)
#define kSpeakerLs pardune_kSpeakerLs
PARDUNE_VST2_NUMBER (kSpeakerRs, 6)
#define kSpeakerRs pardune_kSpeakerRs
PARDUNE_VST2_NUMBER (kSpeakerLc, 7)
#define kSpeakerLc pardune_kSpeakerLc
PARDUNE_VST2_NUMBER (kSpeakerRc, 8)
#define kSpeakerRc pardune_kSpeakerRc
PARDUNE_VST2_NUMBER (kSpeakerS, 9)
#define kSpeakerS pardune_kSpeakerS
PARDUNE_VST2_NUMBER (kSpeakerSl, 10)
#define kSpeakerSl pardune_kSpeakerSl
PARDUNE_VST2_NUMBER (kSpeakerSr, 11)
#define kSpeakerSr pardune_kSpeakerSr
PARDUNE_VST2_NUMBER (kSpeakerTm, 12)
#define kSpeakerTm pardune_kSpeakerTm
PARDUNE_VST2_NUMBER (kSpeakerTfl, 13)
#define kSpeakerTfl pardune_kSpeakerTfl
PARDUNE_VST2_NUMBER (kSpeakerTfc, 14)
#define kSpeakerTfc pardune_kSpeakerTfc
PARDUNE_VST2_NUMBER (kSpeakerTfr, 15)
#define kSpeakerTfr pardune_kSpeakerTfr
PARDUNE_VST2_NUMBER (kSpeakerTrl, 16)
#define kSpeakerTrl pardune_kSpeakerTrl
PARDUNE_VST2_NUMBER (kSpeakerTrc, 17)
#define kSpeakerTrc pardune_kSpeakerTrc
PARDUNE_VST2_NUMBER (kSpeakerTrr, 18)
#define kSpeakerTrr pardune_kSpeakerTrr
PARDUNE_VST2_NUMBER (kSpeakerLfe2, 19)
#define kSpeakerLfe2 pardune_kSpeakerLfe2

// SMPTE frame rates, as the host's time information gives them.
PARDUNE_VST2_NUMBER (kVstSmpte24fps, 0)
#define kVstSmpte24fps pardune_kVstSmpte24fps
PARDUNE_VST2_NUMBER (kVstSmpte25fps, 1)
#define kVstSmpte25fps pardune_kVstSmpte25fps
PARDUNE_VST2_NUMBER (kVstSmpte2997fps, 2)
#define kVstSmpte2997fps pardune_kVstSmpte2997fps
PARDUNE_VST2_NUMBER (kVstSmpte30fps, 3)
#define kVstSmpte30fps pardune_kVstSmpte30fps
PARDUNE_VST2_NUMBER (kVstSmpte2997dfps, 4)
#define kVstSmpte2997dfps pardune_kVstSmpte2997dfps
PARDUNE_VST2_NUMBER (kVstSmpte30dfps, 5)
#define kVstSmpte30dfps pardune_kVstSmpte30dfps
PARDUNE_VST2_NUMBER (kVstSmpteFilm16mm, 6)
#define kVstSmpteFilm16mm pardune_kVstSmpteFilm16mm
PARDUNE_VST2_NUMBER (kVstSmpteFilm35mm, 7)
#define kVstSmpteFilm35mm pardune_kVstSmpteFilm35mm
PARDUNE_VST2_NUMBER (kVstSmpte239fps, 10)
#define kVstSmpte239fps pardune_kVstSmpte239fps
PARDUNE_VST2_NUMBER (kVstSmpte249fps, 11)
#define kVstSmpte249fps pardune_kVstSmpte249fps
PARDUNE_VST2_NUMBER (kVstSmpte599fps, 12)
#define kVstSmpte599fps pardune_kVstSmpte599fps
PARDUNE_VST2_NUMBER (kVstSmpte60fps, 13)
#define kVstSmpte60fps pardune_kVstSmpte60fps

#undef PARDUNE_VST2_NUMBER

#pragma GCC diagnostic pop
