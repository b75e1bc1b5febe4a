-- mono-strict-plays: the plug-in on a mono track with strict I/O passes audio.
-- Strict I/O is on by default in Ardour (preference "strict-io"), and a vocal is usually a mono
-- track. Ardour 7.3 then asks the plug-in for mono out (stereo in, stereo sidechain) but keeps
-- handing it two output channels; a plug-in that takes mono on both sides at that request meets
-- channels it does not expect, and the framework silences them.
-- Same set-up and verdict as stereo-plays, on a 1-input track (the panner spreads it to 2 outputs).
-- timeout: 60
local kit = dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "../lib/kit.lua")

kit.main(function()
  kit.new_session()
  local vox = kit.new_track("Vox", 1, true)
  kit.feed_generator(vox)
  local proc = kit.insert_plugin(vox)
  kit.step(string.format("insert configured: %d in, %d out",
                         proc:input_streams():n_audio(), proc:output_streams():n_audio()))

  local caps = kit.capture_ports()
  local out = kit.recorder("Out", kit.output_ports(vox))
  local input = kit.recorder("In", { caps[1] })
  kit.record({ out, input }, 3)

  kit.judge_plays(kit.measure(input), kit.measure(out))
end)
