-- values-reopen: parameters set through Ardour survive save and reopen.
-- Every parameter of the plug-in, of every kind Ardour shows (continuous, stepped choices, toggles),
-- is set through Ardour to a value away from its default; the session is saved and reopened in a
-- fresh process.
-- Phase "create": stereo track, VALUES set, read back, saved. Phase "reopen": every value read at
-- once and after 2 s, compared with the value read before saving.
-- PASS: all of them come back (within a float round trip).
-- phases: create reopen
-- timeout: 60
local kit = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "../lib/kit.lua")

-- normalised values, none of them the default; stepped choices on a step (Speed has 4, Automation 3)
local VALUES = {
  { "Target", 24 / 42 }, { "Vocal Sensitivity", 0.65 }, { "Hold", 0.8 }, { "Speed", 1 / 3 },
  { "Attack", 0.2 }, { "Release", 0.7 }, { "Dynamics", 0.45 }, { "Range Min", 0.25 },
  { "Range Max", 0.75 }, { "Idle Gain", 0.35 }, { "Idle Return", 0.3 }, { "Manual Rider", 1 },
  { "Rider Gain", 0.75 }, { "Automation", 1 }, { "Music Follow", 1 }, { "Music Sensitivity", 0.8 },
  { "Music Reference", 0.4 }, { "Breath Protection", 1 }, { "Breath Sensitivity", 0.3 },
  { "Breath Hold", 0.6 }, { "Sibilance Protection", 1 }, { "Sibilance Sensitivity", 0.75 },
  { "Output", 21 / 36 }, { "Bypass", 1 }, { "Clip Guard", 1 },
}
local TOLERANCE = 1e-4 -- a float round trip through the plug-in's own units

local function create()
  kit.new_session()
  local vox = kit.new_track("Vox", 2, true)
  kit.feed_generator(vox)
  local proc = kit.insert_plugin(vox)
  local before, why = kit.set_and_read_back(proc, VALUES)
  if not before then return kit.fail(why) end
  kit.write_values("before-save.txt", before)
  kit.save()
  kit.pass(#VALUES .. " values set, read back, saved")
end

local function reopen()
  local before = kit.read_values("before-save.txt")
  kit.open_session()
  local proc = kit.find_plugin("Vox")
  for _, wait in ipairs({ 0, 2 }) do
    sleep(wait)
    local good, bad = kit.compare(proc, before, TOLERANCE)
    if good < #before then
      return kit.fail(string.format("%d of %d values not back %s s after reopen: %s", #before - good, #before, wait, bad))
    end
  end
  kit.pass(string.format("%d of %d values back after reopen, at once and 2 s later", #before, #before))
end

kit.main(function()
  if kit.phase == "create" then create() else reopen() end
end)
