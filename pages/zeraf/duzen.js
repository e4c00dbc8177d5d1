// Product editor: opens for the product with the given id, or for a new product.
// The dialog is #duzenDlg (diyaloglar.html).
function ac(id) {
  diyalogAc($('duzenDlg'));
  return id;
}
