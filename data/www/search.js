// The search forms: each builds a link the catalogue answers, with the typed
// text percent-encoded so that every character reaches it as typed.
function varnelGo(key, argument) {
  window.location.href = key + '%20' + encodeURIComponent(argument);
  return false;
}

function varnelTrim(text) { return text.replace(/^\s+|\s+$/g, ''); }

// Model-number search: "MKEY <model number>".
function searchModel(form) {
  var model = varnelTrim(form.model.value);
  if (model === '') { form.model.focus(); return false; }
  return varnelGo('MKEY', model);
}

// Description search: "DKEY <words>", "DKEY <words>:<value>" and, in Parts &
// Service, "|<document text>" after them. Words before a document text are
// always followed by the ":" ("<words>:|<text>"): without it the words would
// be read as a keyword value.
function searchWords(form) {
  var words = varnelTrim(form.words.value);
  var value = form.value ? form.value.value : '';
  var text = form.doctext ? varnelTrim(form.doctext.value) : '';
  if (words === '' && value === '' && text === '') { form.words.focus(); return false; }
  var argument = words;
  if (value !== '' || (text !== '' && words !== '')) argument += ':' + value;
  if (text !== '') argument += '|' + text;
  return varnelGo('DKEY', argument);
}
