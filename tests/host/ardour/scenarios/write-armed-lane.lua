-- write-armed-lane: the plug-in's "Automation = Write" mode records Rider Gain into Ardour's lane.
-- In Write mode the plug-in reports its applied gain as Rider Gain changes, inside a begin/end
-- gesture, on threads of Ardour's own: Ardour's automation write crashes on any other. A user who
-- wants those written into the session arms Ardour's Rider Gain lane (Touch, Write or Latch) and
-- rolls. Each lane state is a case in its own process and session.
-- Steps: stereo track fed by the generator; the gain range widened to +-12 dB, so that the ride
-- follows the generator's swell instead of resting at a range end; lane armed; transport rolling;
-- Automation = Write for 4 s; transport stopped; Automation = Off; session saved.
-- PASS: the process survives, and the lane holds written points with more than one value.
-- cases: touch write latch
-- timeout: 60
local kit = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "../lib/kit.lua")

local LANE_STATES = {
  touch = ARDOUR.AutoState.Touch, write = ARDOUR.AutoState.Write, latch = ARDOUR.AutoState.Latch,
}
local AUTOMATION_OFF, AUTOMATION_WRITE = 0, 0.5 -- the plug-in's choice Off / Write / Read, normalised

kit.main(function()
  local state = assert(LANE_STATES[kit.phase], "unknown case " .. kit.phase)
  kit.new_session()
  local vox = kit.new_track("Vox", 2, true)
  kit.feed_generator(vox)
  local proc = kit.insert_plugin(vox)
  kit.set(proc, "Range Min", 0) -- -12 dB
  kit.set(proc, "Range Max", 1) -- +12 dB

  local _, rider_gain = kit.param(proc, "Rider Gain")
  local lane = proc:to_insert():to_automatable():automation_control(
    Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, rider_gain), false)
  kit.step("Rider Gain lane set to " .. kit.phase)
  lane:set_automation_state(state)

  kit.step("roll the transport")
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  sleep(0.5)
  kit.step("Automation = Write, transport rolling for 4 s")
  kit.set(proc, "Automation", AUTOMATION_WRITE)
  sleep(4)
  kit.step("stop the transport")
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  sleep(1)
  kit.step("Automation = Off")
  kit.set(proc, "Automation", AUTOMATION_OFF)
  sleep(0.5)

  local points, low, high = 0, math.huge, -math.huge
  for ev in lane:alist():events():iter() do
    points = points + 1
    low, high = math.min(low, ev.value), math.max(high, ev.value)
  end
  kit.save()
  if points == 0 then return kit.fail("no crash, but the lane holds no points") end
  local figure = string.format("%d points written, Rider Gain %.3f .. %.3f (normalised)", points, low, high)
  if high - low < 1e-6 then return kit.fail("no crash, but the lane holds one value only: " .. figure) end
  kit.pass(figure)
end)
