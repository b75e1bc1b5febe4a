/*
 * Holds the built-in presets as one static table of categories. Each category has two numbers
 * shared by all its presets and one row of numbers per preset. makeFactoryPreset turns one row and
 * its category into a Preset of parameter values keyed by ParamIds. createFactoryPresets puts the
 * empty Init preset first and then every row in table order. getPresetCategories lists Init, the
 * table's category names and User. Both tables are built once on first use and kept for the life
 * of the program.
 */
#include "engine/presets/FactoryPresets.h"

#include "engine/processor/ParameterIds.h"

namespace kestrovan
{
namespace
{
// Builds the names in a fixed order: Init first, then the 12 table categories in table order, then
// User last, 14 names in all. User is the only name that no factory preset carries.
// StringArray::add keeps duplicates, so two table categories with the same name would show up
// twice here.
juce::StringArray buildPresetCategories()
{
    juce::StringArray names { "Init" };

    for (const auto& category : getFactoryCategories())
        names.add (category.name);

    names.add ("User");
    return names;
}
} // namespace

// As a function-local static, the table is built on the first call, once even when two threads
// call at the same time, and the returned reference stays valid for the rest of the program. It
// holds 12 categories with 106 presets, 8 to 10 each. The two numbers after a category name are
// the shared values that makeFactoryPreset reads as vocalSens and idleTime; across the table they
// run from -56 to -40 and from 300 to 800. Preset targets lie between -26 and -15.
const std::vector<FactoryCategory>& getFactoryCategories()
{
    // Columns: name, target, attack, release, dynamics, hold, range min, range max, speed, flags.
    static const std::vector<FactoryCategory> categories {
        { "Vocals", -50.0f, 500.0f,
          {
              { "Natural Vocal", -21.0f, 30.0f, 250.0f, 40.0f, 250.0f, -6.0f, 6.0f, 3, 0 },
              { "Transparent Rider", -21.0f, 40.0f, 350.0f, 60.0f, 300.0f, -4.0f, 4.0f, 2, 0 },
              { "Tight Lead", -19.0f, 15.0f, 140.0f, 15.0f, 200.0f, -8.0f, 8.0f, 3, 2 },
              { "Gentle Touch", -22.0f, 50.0f, 450.0f, 70.0f, 350.0f, -3.0f, 3.0f, 2, 0 },
              { "Upfront Vocal", -18.0f, 20.0f, 180.0f, 20.0f, 200.0f, -9.0f, 9.0f, 0, 2 },
              { "Breathy Close Mic", -23.0f, 35.0f, 300.0f, 45.0f, 300.0f, -6.0f, 6.0f, 3, 3 },
              { "Wide Range Singer", -21.0f, 25.0f, 200.0f, 25.0f, 250.0f, -12.0f, 12.0f, 3, 1 },
              { "Steady Double", -24.0f, 25.0f, 220.0f, 20.0f, 220.0f, -5.0f, 5.0f, 1, 0 },
          } },
        { "Pop & R&B", -48.0f, 450.0f,
          {
              { "Pop Lead", -18.0f, 20.0f, 180.0f, 25.0f, 220.0f, -7.0f, 7.0f, 3, 2 },
              { "R&B Smooth", -20.0f, 35.0f, 320.0f, 50.0f, 300.0f, -6.0f, 6.0f, 3, 3 },
              { "Modern Pop Sheen", -17.0f, 15.0f, 150.0f, 15.0f, 200.0f, -8.0f, 8.0f, 0, 2 },
              { "Radio Hook", -16.0f, 12.0f, 130.0f, 12.0f, 180.0f, -9.0f, 9.0f, 0, 6 },
              { "Neo Soul", -21.0f, 40.0f, 380.0f, 60.0f, 320.0f, -6.0f, 6.0f, 2, 1 },
              { "Whisper Pop", -24.0f, 30.0f, 300.0f, 40.0f, 300.0f, -8.0f, 10.0f, 3, 3 },
              { "Big Chorus", -16.0f, 18.0f, 170.0f, 20.0f, 200.0f, -10.0f, 6.0f, 3, 4 },
              { "Silky Runs", -20.0f, 22.0f, 200.0f, 35.0f, 240.0f, -6.0f, 8.0f, 3, 2 },
              { "Intimate Verse", -23.0f, 32.0f, 340.0f, 50.0f, 320.0f, -5.0f, 9.0f, 1, 1 },
              { "Stacked Harmonies", -24.0f, 26.0f, 240.0f, 20.0f, 240.0f, -5.0f, 5.0f, 1, 0 },
          } },
        { "Hip-Hop & Rap", -46.0f, 350.0f,
          {
              { "Rap Lead", -17.0f, 10.0f, 110.0f, 10.0f, 160.0f, -9.0f, 9.0f, 0, 2 },
              { "Trap Melodic", -18.0f, 16.0f, 160.0f, 20.0f, 200.0f, -8.0f, 8.0f, 3, 2 },
              { "Boom Bap Verse", -19.0f, 14.0f, 130.0f, 25.0f, 170.0f, -7.0f, 7.0f, 1, 0 },
              { "Fast Flow", -18.0f, 8.0f, 90.0f, 10.0f, 120.0f, -9.0f, 9.0f, 0, 2 },
              { "Ad Libs", -22.0f, 12.0f, 120.0f, 15.0f, 150.0f, -6.0f, 6.0f, 0, 0 },
              { "Drill Vocal", -17.0f, 10.0f, 120.0f, 12.0f, 150.0f, -10.0f, 8.0f, 0, 6 },
              { "Conscious Spoken", -20.0f, 20.0f, 200.0f, 30.0f, 220.0f, -8.0f, 8.0f, 3, 1 },
              { "Doubled Hook", -19.0f, 14.0f, 150.0f, 15.0f, 180.0f, -6.0f, 6.0f, 1, 0 },
              { "Mumble Melody", -20.0f, 18.0f, 180.0f, 25.0f, 200.0f, -8.0f, 10.0f, 3, 0 },
              { "Club Rap", -16.0f, 9.0f, 100.0f, 8.0f, 140.0f, -10.0f, 10.0f, 0, 4 },
          } },
        { "Rock & Metal", -44.0f, 400.0f,
          {
              { "Aggressive Vocal", -16.0f, 8.0f, 100.0f, 15.0f, 180.0f, -10.0f, 6.0f, 0, 0 },
              { "Rock Lead", -18.0f, 14.0f, 160.0f, 30.0f, 220.0f, -8.0f, 6.0f, 3, 0 },
              { "Indie Vocal", -20.0f, 25.0f, 240.0f, 45.0f, 280.0f, -6.0f, 6.0f, 1, 0 },
              { "Punk Shout", -15.0f, 6.0f, 90.0f, 10.0f, 160.0f, -12.0f, 4.0f, 0, 0 },
              { "Metal Scream", -15.0f, 5.0f, 80.0f, 8.0f, 140.0f, -12.0f, 3.0f, 0, 4 },
              { "Clean Metal Chorus", -17.0f, 12.0f, 150.0f, 20.0f, 200.0f, -9.0f, 6.0f, 3, 4 },
              { "Grunge Verse", -20.0f, 18.0f, 200.0f, 40.0f, 260.0f, -8.0f, 8.0f, 1, 0 },
              { "Classic Rock Belt", -17.0f, 12.0f, 170.0f, 35.0f, 240.0f, -9.0f, 5.0f, 3, 0 },
              { "Stadium Backing", -22.0f, 20.0f, 220.0f, 25.0f, 240.0f, -6.0f, 6.0f, 1, 4 },
          } },
        { "Soft & Acoustic", -54.0f, 700.0f,
          {
              { "Soft Vocal", -23.0f, 40.0f, 400.0f, 55.0f, 350.0f, -5.0f, 8.0f, 2, 1 },
              { "Ballad", -21.0f, 45.0f, 450.0f, 60.0f, 400.0f, -6.0f, 8.0f, 2, 1 },
              { "Singer Songwriter", -21.0f, 35.0f, 350.0f, 55.0f, 350.0f, -6.0f, 6.0f, 3, 1 },
              { "Folk Duo", -22.0f, 40.0f, 380.0f, 50.0f, 350.0f, -5.0f, 5.0f, 2, 0 },
              { "Jazz Standard", -22.0f, 55.0f, 500.0f, 75.0f, 400.0f, -4.0f, 5.0f, 2, 0 },
              { "Bossa Whisper", -25.0f, 45.0f, 420.0f, 60.0f, 380.0f, -5.0f, 9.0f, 2, 3 },
              { "Country Story", -20.0f, 30.0f, 300.0f, 45.0f, 300.0f, -6.0f, 6.0f, 3, 0 },
              { "Lullaby", -26.0f, 60.0f, 600.0f, 70.0f, 450.0f, -4.0f, 8.0f, 2, 1 },
              { "Piano Ballad Climax", -20.0f, 28.0f, 350.0f, 50.0f, 380.0f, -10.0f, 6.0f, 3, 4 },
          } },
        { "Electronic & Dance", -46.0f, 350.0f,
          {
              { "EDM Topline", -16.0f, 12.0f, 130.0f, 12.0f, 170.0f, -9.0f, 7.0f, 0, 2 },
              { "House Vocal", -18.0f, 18.0f, 170.0f, 20.0f, 200.0f, -7.0f, 7.0f, 3, 4 },
              { "Trance Lead", -17.0f, 15.0f, 160.0f, 15.0f, 220.0f, -8.0f, 8.0f, 3, 4 },
              { "Drum and Bass Hook", -17.0f, 10.0f, 120.0f, 15.0f, 160.0f, -8.0f, 8.0f, 0, 4 },
              { "Synthpop Vocal", -19.0f, 20.0f, 200.0f, 30.0f, 220.0f, -6.0f, 6.0f, 1, 0 },
              { "Chopped Vocal", -20.0f, 6.0f, 80.0f, 10.0f, 100.0f, -6.0f, 6.0f, 0, 0 },
              { "Ambient Voice", -25.0f, 60.0f, 700.0f, 60.0f, 500.0f, -6.0f, 6.0f, 2, 1 },
              { "Future Bass Lift", -17.0f, 14.0f, 150.0f, 15.0f, 180.0f, -8.0f, 10.0f, 3, 4 },
              { "Techno Spoken", -21.0f, 16.0f, 180.0f, 25.0f, 200.0f, -8.0f, 8.0f, 1, 0 },
          } },
        { "Latin & Afro", -47.0f, 400.0f,
          {
              { "Reggaeton Lead", -17.0f, 12.0f, 130.0f, 15.0f, 170.0f, -8.0f, 8.0f, 0, 2 },
              { "Latin Pop", -18.0f, 18.0f, 180.0f, 25.0f, 210.0f, -7.0f, 7.0f, 3, 2 },
              { "Salsa Soneo", -18.0f, 16.0f, 160.0f, 35.0f, 200.0f, -8.0f, 6.0f, 1, 4 },
              { "Bachata Romance", -20.0f, 28.0f, 280.0f, 45.0f, 280.0f, -6.0f, 7.0f, 3, 1 },
              { "Afrobeats Hook", -18.0f, 15.0f, 150.0f, 20.0f, 190.0f, -7.0f, 7.0f, 3, 0 },
              { "Amapiano Vocal", -20.0f, 22.0f, 220.0f, 30.0f, 240.0f, -6.0f, 6.0f, 1, 0 },
              { "Flamenco Cante", -19.0f, 14.0f, 200.0f, 50.0f, 260.0f, -10.0f, 6.0f, 3, 0 },
              { "Samba Group", -21.0f, 24.0f, 240.0f, 30.0f, 240.0f, -5.0f, 5.0f, 1, 4 },
          } },
        { "Choir & Backing", -52.0f, 600.0f,
          {
              { "Gospel Lead", -18.0f, 16.0f, 200.0f, 35.0f, 260.0f, -10.0f, 6.0f, 3, 0 },
              { "Gospel Choir", -21.0f, 30.0f, 320.0f, 40.0f, 320.0f, -5.0f, 5.0f, 2, 0 },
              { "Backing Oohs", -26.0f, 35.0f, 400.0f, 30.0f, 350.0f, -5.0f, 5.0f, 2, 0 },
              { "Tight Backing", -24.0f, 15.0f, 150.0f, 15.0f, 200.0f, -6.0f, 6.0f, 0, 0 },
              { "Unison Gang", -22.0f, 20.0f, 200.0f, 20.0f, 220.0f, -6.0f, 6.0f, 1, 0 },
              { "Barbershop", -23.0f, 40.0f, 400.0f, 55.0f, 350.0f, -4.0f, 4.0f, 2, 0 },
              { "Classical Soloist", -22.0f, 70.0f, 700.0f, 80.0f, 500.0f, -3.0f, 4.0f, 2, 0 },
              { "Worship Pad Voices", -25.0f, 50.0f, 500.0f, 45.0f, 450.0f, -5.0f, 5.0f, 2, 4 },
          } },
        { "Podcast & Speech", -56.0f, 800.0f,
          {
              { "Podcast", -19.0f, 18.0f, 220.0f, 15.0f, 400.0f, -10.0f, 10.0f, 3, 3 },
              { "Podcast Interview", -20.0f, 22.0f, 260.0f, 20.0f, 450.0f, -10.0f, 12.0f, 3, 1 },
              { "Remote Call Fix", -19.0f, 12.0f, 160.0f, 8.0f, 350.0f, -12.0f, 12.0f, 0, 1 },
              { "Soft Talker", -21.0f, 20.0f, 240.0f, 15.0f, 450.0f, -6.0f, 12.0f, 3, 1 },
              { "Loud Talker", -20.0f, 12.0f, 220.0f, 15.0f, 400.0f, -12.0f, 6.0f, 3, 0 },
              { "Panel Discussion", -20.0f, 16.0f, 200.0f, 10.0f, 300.0f, -12.0f, 12.0f, 0, 0 },
              { "Lecture Hall", -21.0f, 28.0f, 320.0f, 20.0f, 600.0f, -12.0f, 12.0f, 1, 0 },
              { "Audiobook Calm", -22.0f, 30.0f, 400.0f, 30.0f, 500.0f, -5.0f, 6.0f, 2, 3 },
              { "Livestream Talk", -18.0f, 14.0f, 200.0f, 12.0f, 350.0f, -10.0f, 10.0f, 3, 4 },
          } },
        { "Voice Over", -54.0f, 700.0f,
          {
              { "Voice Over", -18.0f, 18.0f, 230.0f, 20.0f, 400.0f, -8.0f, 8.0f, 3, 3 },
              { "Commercial Punch", -16.0f, 10.0f, 150.0f, 10.0f, 300.0f, -10.0f, 8.0f, 0, 2 },
              { "Documentary", -20.0f, 30.0f, 350.0f, 35.0f, 500.0f, -6.0f, 7.0f, 2, 1 },
              { "Trailer Voice", -17.0f, 15.0f, 220.0f, 25.0f, 450.0f, -8.0f, 6.0f, 1, 4 },
              { "E-Learning", -20.0f, 24.0f, 280.0f, 20.0f, 450.0f, -8.0f, 8.0f, 3, 1 },
              { "Game Character", -19.0f, 14.0f, 180.0f, 30.0f, 300.0f, -12.0f, 8.0f, 3, 0 },
              { "Radio Imaging", -15.0f, 8.0f, 120.0f, 8.0f, 250.0f, -12.0f, 8.0f, 0, 6 },
              { "Telephone Prompt", -19.0f, 20.0f, 250.0f, 10.0f, 350.0f, -8.0f, 8.0f, 1, 0 },
              { "Narration Over Music", -18.0f, 22.0f, 280.0f, 20.0f, 450.0f, -8.0f, 8.0f, 3, 5 },
          } },
        { "Live", -40.0f, 300.0f,
          {
              { "Live Vocal", -18.0f, 14.0f, 180.0f, 25.0f, 220.0f, -6.0f, 6.0f, 3, 0 },
              { "Live Band Lead", -17.0f, 12.0f, 170.0f, 25.0f, 200.0f, -8.0f, 5.0f, 3, 4 },
              { "Stage Speech", -19.0f, 16.0f, 220.0f, 15.0f, 350.0f, -8.0f, 8.0f, 1, 0 },
              { "Worship Leader", -19.0f, 18.0f, 220.0f, 30.0f, 260.0f, -6.0f, 6.0f, 3, 4 },
              { "Karaoke Night", -20.0f, 15.0f, 180.0f, 15.0f, 200.0f, -10.0f, 10.0f, 0, 0 },
              { "Busker", -19.0f, 16.0f, 200.0f, 30.0f, 240.0f, -6.0f, 6.0f, 1, 0 },
              { "Choir on Stage", -22.0f, 30.0f, 320.0f, 35.0f, 320.0f, -4.0f, 4.0f, 2, 0 },
              { "Monitor Safe", -22.0f, 10.0f, 300.0f, 40.0f, 300.0f, -8.0f, 2.0f, 1, 0 },
          } },
        { "Gentle Tools", -50.0f, 500.0f,
          {
              { "Pre-Compressor Rider", -24.0f, 25.0f, 250.0f, 40.0f, 300.0f, -6.0f, 6.0f, 3, 0 },
              { "Mix Bus Vocal Stem", -21.0f, 60.0f, 600.0f, 75.0f, 500.0f, -2.0f, 2.0f, 2, 0 },
              { "Automation Starter", -21.0f, 40.0f, 400.0f, 50.0f, 400.0f, -3.0f, 3.0f, 2, 0 },
              { "Fix One Quiet Word", -21.0f, 20.0f, 150.0f, 20.0f, 200.0f, -1.0f, 6.0f, 3, 0 },
              { "Tame Loud Notes", -21.0f, 12.0f, 300.0f, 30.0f, 250.0f, -8.0f, 0.0f, 3, 0 },
              { "Lift Quiet Lines", -21.0f, 40.0f, 200.0f, 30.0f, 300.0f, 0.0f, 8.0f, 1, 1 },
              { "Follow the Mix", -21.0f, 30.0f, 300.0f, 40.0f, 300.0f, -6.0f, 6.0f, 3, 4 },
              { "De-Breath Helper", -21.0f, 25.0f, 250.0f, 40.0f, 300.0f, -6.0f, 6.0f, 3, 1 },
              { "Sibilant Safe", -21.0f, 25.0f, 250.0f, 40.0f, 300.0f, -6.0f, 6.0f, 3, 2 },
          } },
    };

    // Every call returns the same vector, and its order fixes both the preset order of
    // createFactoryPresets and the category names that follow Init.
    return categories;
}

// Copies one table row into a Preset. The per-preset numbers go straight to their parameters,
// while vocalSens and idleTime come from the category, so every preset of a category shares them.
// For example, Natural Vocal in Vocals gives target -21, attack 30, release 250, dynamics 40,
// holdTime 250, range -6 to 6 and speedMode 3 as 3.0f, and its flags of 0 set all three switches
// to 0.
Preset makeFactoryPreset (const FactoryPreset& preset, const FactoryCategory& category)
{
    // Turns one flag bit into a switch value: 1.0f when the preset's flags include it, 0.0f
    // otherwise. A row whose flags are 0 therefore switches breath, sibilance and music all off.
    auto on = [&preset] (int flag) { return (preset.flags & flag) != 0 ? 1.0f : 0.0f; };

    using namespace ParamIds;
    Preset entry;
    // Name and category come straight from the table, so a factory preset's category is always one
    // of the names getPresetCategories lists.
    entry.name = preset.name;
    entry.category = category.name;
    entry.isFactory = true;
    entry.values = {
        { target, preset.target },
        { vocalSens, category.vocalSens },
        { attack, preset.attack },
        { release, preset.release },
        { dynamics, preset.dynamics },
        { holdTime, preset.holdTime },
        { rangeMin, preset.rangeMin },
        { rangeMax, preset.rangeMax },
        { speedMode, (float) preset.speedMode },
        { idleTime, category.idleTime },
        { breathOn, on (FactoryFlags::breath) },
        { sibilanceOn, on (FactoryFlags::sibilance) },
        { musicOn, on (FactoryFlags::music) },
    };
    return entry;
}

// Builds a new vector on each call, unlike the two cached tables, so each caller gets a list of
// its own.
std::vector<Preset> createFactoryPresets()
{
    std::vector<Preset> list;

    // Init gets a name, a category and the factory mark, but no parameter values at all.
    Preset init;
    init.name = "Init";
    init.category = "Init";
    init.isFactory = true;
    list.push_back (std::move (init));

    // Rows follow in table order, category by category, so the list holds 107 presets with Init at
    // index 0. Inserting a row moves every preset after it to a later index.
    for (const auto& category : getFactoryCategories())
        for (const auto& preset : category.presets)
            list.push_back (makeFactoryPreset (preset, category));

    return list;
}

const juce::StringArray& getPresetCategories()
{
    // Built once on the first call from the category table, so every call returns the same 14
    // names.
    static const juce::StringArray names = buildPresetCategories();
    return names;
}
} // namespace kestrovan
