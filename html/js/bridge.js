// The bridge between a page of the html folder and the program.
//
// Include it in every page:  <script src="js/bridge.js"></script>
// (from a sub-folder: "../js/bridge.js"). It defines window.tessaryn:
//   tessaryn.ready  a Promise that resolves with the control object once the
//                   channel to the program is open (rejects when the page was
//                   not opened by the program)
//   tessaryn.ctl    the control object, set when ready resolves
// and makes window.external name the control object where the engine lets
// it. Properties read synchronously from a copy the program keeps current;
// methods return Promises. See html/README.md.
(function () {
  'use strict';
  if (window.tessaryn && window.tessaryn.ready)
    return;

  var resolveReady, rejectReady;
  var tessaryn = {
    ctl: null,
    ready: new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; })
  };
  window.tessaryn = tessaryn;

  // A dialog's ButtonOK and ButtonCancel close it. A page that wants to
  // check its input first handles the click itself and stops it from
  // bubbling up to the document.
  function watchDialogButtons(ctl) {
    document.addEventListener('click', function (event) {
      var target = event.target;
      var button = target && target.closest ? target.closest('#ButtonOK, #ButtonCancel') : null;
      if (!button)
        return;
      if (button.id === 'ButtonOK')
        ctl.CurrentDialogOnOK();
      else
        ctl.CurrentDialogOnCancel();
    });
  }

  function open() {
    if (typeof QWebChannel !== 'function' || typeof qt === 'undefined' || !qt.webChannelTransport) {
      rejectReady(new Error('tessaryn: this page was not opened by the program, the bridge is not available'));
      return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      var ctl = channel.objects.ctl;
      tessaryn.ctl = ctl;
      try {
        Object.defineProperty(window, 'external', { value: ctl, configurable: true, writable: true });
      } catch (e) {
        // The engine keeps its own window.external; pages use tessaryn.ctl.
      }
      watchDialogButtons(ctl);
      resolveReady(ctl);
    });
  }

  open();
})();
