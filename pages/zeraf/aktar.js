// Import, export and the bulk price change: #aktarDlg and #topluDlg (diyaloglar.html).
function iceAktarAc() {
  diyalogAc($('aktarDlg'));
}

function disaAktar() {
  return Promise.resolve('');
}

function topluAc() {
  diyalogAc($('topluDlg'));
}
