ardour { ["type"] = "dsp", name = "Kesmar Check Peak Catcher", category = "Utility",
         description = [[Passes audio through and records, in shared memory, the peak magnitude, the count of non-finite samples and the count of frames seen.]] }

function dsp_ioconfig () return { { audio_in = -1, audio_out = -1 } } end

function dsp_init (rate)
	self:shmem ():allocate (3)
	self:shmem ():clear ()
end

function dsp_run (ins, outs, n_samples)
	local m = self:shmem ():to_float (0):array ()
	for c = 1, #ins do
		if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
		local a = ins[c]:array ()
		for i = 1, n_samples do
			local v = a[i]
			if v ~= v or v == math.huge or v == -math.huge then
				m[2] = m[2] + 1
			elseif math.abs (v) > m[1] then
				m[1] = math.abs (v)
			end
		end
	end
	m[3] = m[3] + n_samples
end
