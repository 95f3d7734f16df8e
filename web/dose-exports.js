// SPDX-License-Identifier: GPL-3.0-or-later
// Appended inside Emscripten's module factory (--post-js), where the exports
// of web/binding.cpp and the memory are in scope: the page's one call, which
// gives { dose, weight, message, overflow } as the C++ code wrote them, or
// { noWeight: true } for a weight read as 0 or less. When the memory cannot
// hold the typed text it throws an error whose `reason` is 'outOfMemory', and
// the module goes on working. The same in the wasm and the script form.
var encoder = new TextEncoder();
var decoder = new TextDecoder();
var outOfMemory = function () {
  var error = new RangeError('computeDose: out of memory');
  error.reason = 'outOfMemory';
  return error;
};
// The fields of ComputePageDose's answer, in its order, by the names that
// web/binding.cpp gives them; read at the first call.
var fieldNames = null;
var readFieldNames = function () {
  var names = [];
  for (var name; (name = _PageFieldName(names.length)); ) {
    var bytes = new Uint8Array(wasmMemory.buffer, name);
    names.push(decoder.decode(bytes.subarray(0, bytes.indexOf(0))));
  }
  return names;
};
Module['computeDose'] = function (medicine, typed, separator) {
  fieldNames = fieldNames || readFieldNames();
  var typedBytes = encoder.encode(typed);
  var separatorBytes = encoder.encode(separator);
  var input = _PageInput(typedBytes.length + separatorBytes.length);
  if (!input) throw outOfMemory();
  // Views are made after each call into the module: its memory may grow.
  var bytes = new Uint8Array(wasmMemory.buffer);
  bytes.set(typedBytes, input);
  bytes.set(separatorBytes, input + typedBytes.length);
  var answer = _ComputePageDose(medicine, typedBytes.length);
  if (!answer) throw new RangeError('computeDose: unknown medicine ' + medicine);
  // The status, then each field's address and length.
  var words = new Uint32Array(wasmMemory.buffer, answer, 1 + 2 * fieldNames.length);
  if (words[0] === 2) return { noWeight: true };
  if (words[0] !== 0) throw outOfMemory();
  var fields = {};
  for (var i = 0; i < fieldNames.length; ++i) {
    fields[fieldNames[i]] = decoder.decode(new Uint8Array(wasmMemory.buffer, words[1 + 2 * i], words[2 + 2 * i]));
  }
  return fields;
};
// The hours the medicine's rule says to wait before its next dose, or null
// where it names none.
Module['waitHours'] = function (medicine) {
  var hours = _PageWaitHours(medicine);
  if (hours === -2) throw new RangeError('waitHours: unknown medicine ' + medicine);
  return hours < 0 ? null : hours;
};
