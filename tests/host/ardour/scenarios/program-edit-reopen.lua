-- program-edit-reopen: edits made after choosing a factory program in Ardour survive save and reopen.
-- A user picks a factory program in Ardour's preset menu, then turns some knobs and saves the
-- session. On reopen every edited value must come back, not the program's.
-- Phase "create": stereo track, program chosen through Ardour's preset interface, the EDITS below
-- applied, values read back, session saved. Phase "reopen" (a fresh process): session loaded, every
-- edited value read at once and again after 2 s, compared with the value read before saving.
-- Ardour 7.3 restores the program before the plug-in's state, so the program's parameter changes
-- must not reach Ardour after the state's (here they would hit Target, Attack, Dynamics, Range Max
-- and Sibilance Protection).
-- phases: create reopen
-- timeout: 60
local kit = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "../lib/kit.lua")

local PROGRAM = "Tight Lead"
-- normalised values; the program sets the first five away from their defaults, not the others
local EDITS = {
  { "Target", 0.3 }, { "Attack", 0.7 }, { "Dynamics", 0.6 }, { "Range Max", 0.8 },
  { "Sibilance Protection", 0 },
  { "Speed", 0 }, { "Breath Protection", 1 }, { "Output", 0.5 }, { "Vocal Sensitivity", 0.9 },
}
local TOLERANCE = 1e-4 -- a float round trip through the plug-in's own units, not a revert

local function create()
  kit.new_session()
  local vox = kit.new_track("Vox", 2, true)
  kit.feed_generator(vox)
  local proc = kit.insert_plugin(vox)
  local plug = proc:to_insert():plugin(0)

  local defaults = {}
  for _, e in ipairs(EDITS) do defaults[e[1]] = kit.get(proc, e[1]) end
  kit.step("choose factory program " .. PROGRAM .. " through Ardour's preset interface")
  local preset = plug:preset_by_label(PROGRAM)
  if not preset then return kit.fail("setup: Ardour lists no program named " .. PROGRAM) end
  if not plug:load_preset(preset) then return kit.fail("setup: load_preset(" .. PROGRAM .. ") returned false") end
  sleep(0.5)

  local program, set_by_program = {}, 0
  for _, e in ipairs(EDITS) do
    program[e[1]] = kit.get(proc, e[1])
    if math.abs(program[e[1]] - e[2]) < 0.01 then
      return kit.fail(string.format("setup: the program already has %s = %.3f, editing it proves nothing", e[1], e[2]))
    end
    if math.abs(program[e[1]] - defaults[e[1]]) > 0.01 then set_by_program = set_by_program + 1 end
  end
  if set_by_program == 0 then return kit.fail("setup: " .. PROGRAM .. " sets none of the edited parameters") end

  local before, why = kit.set_and_read_back(proc, EDITS)
  if not before then return kit.fail(why) end
  local programs = {}
  for _, e in ipairs(EDITS) do table.insert(programs, { e[1], program[e[1]] }) end
  kit.write_values("before-save.txt", before)
  kit.write_values("program.txt", programs)
  kit.save()
  kit.pass(string.format("%s chosen (sets %d of the %d edited parameters), edits read back, saved",
                         PROGRAM, set_by_program, #EDITS))
end

local function reopen()
  local before = kit.read_values("before-save.txt")
  local program = {}
  for _, e in ipairs(kit.read_values("program.txt")) do program[e[1]] = e[2] end
  kit.open_session()
  local proc = kit.find_plugin("Vox")

  -- at once, and after 2 s of the engine running (the program's values came back in between)
  local bad = {}
  for _, wait in ipairs({ 0, 2 }) do
    sleep(wait)
    for _, e in ipairs(before) do
      local now = kit.get(proc, e[1])
      if math.abs(now - e[2]) > TOLERANCE and not bad[e[1]] then
        local notes = {}
        if math.abs(now - program[e[1]]) < 1e-3 then table.insert(notes, "the program's value") end
        if wait > 0 then table.insert(notes, "seen " .. wait .. " s after load") end
        bad[e[1]] = string.format("%s %.4g -> %.4g%s", e[1], e[2], now,
                                  #notes > 0 and " (" .. table.concat(notes, ", ") .. ")" or "")
        table.insert(bad, e[1])
      end
    end
  end
  if #bad > 0 then
    local t = {}
    for _, label in ipairs(bad) do table.insert(t, bad[label]) end
    return kit.fail(string.format("%d of %d edited values not back after reopen: %s", #bad, #before, table.concat(t, ", ")))
  end
  kit.pass(string.format("%d of %d edited values back after reopen (program %s, then edited)", #before, #before, PROGRAM))
end

kit.main(function()
  if kit.phase == "create" then create() else reopen() end
end)
