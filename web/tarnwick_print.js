// A print job shown as the printer would print it: the program lays the bytes out (the same
// layout as the native PDF preview: 80 columns, 64 lines a sheet, underline and italic where the
// codes switch them, a new sheet at each eject); this draws the sheets as a page for the browser's
// print dialog, in a panel over the screen.
'use strict';

var TarnwickPrint = (function () {
  const style = `
    @page { size: A4; margin: 0; }
    body { margin: 0; background: #888; }
    .sheet { background: #fff; color: #000; width: 210mm; height: 297mm; box-sizing: border-box;
             padding: 12.7mm 0 0 6.35mm; margin: 8mm auto; overflow: hidden;
             font: 10pt/12pt "DejaVu Sans Mono", "Courier New", monospace; page-break-after: always; }
    .line { white-space: pre; height: 12pt; }
    .u { text-decoration: underline; } .i { font-style: italic; }
    @media print { body { background: none; } .sheet { margin: 0; } }`;

  function escapeHtml(text) {
    return text.replace(/[&<>]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' }[c]));
  }

  // The sheets as HTML; `pages` as the program lays them out: runs of [line, column, text,
  // underline, italic].
  function sheetsHtml(pages, linesPerPage) {
    let html = '';
    for (const runs of pages) {
      const lines = Array.from({ length: linesPerPage }, () => []);
      for (const run of runs) lines[run[0]].push(run);
      html += '<div class="sheet">';
      for (const line of lines) {
        let text = '', column = 0;
        line.sort((a, b) => a[1] - b[1]);
        for (const [, at, runText, underline, italic] of line) {
          if (at > column) { text += ' '.repeat(at - column); column = at; }
          const classes = (underline ? 'u ' : '') + (italic ? 'i' : '');
          const body = escapeHtml(runText);
          text += classes ? `<span class="${classes.trim()}">${body}</span>` : body;
          column += [...runText].length;
        }
        html += `<div class="line">${text}</div>`;
      }
      html += '</div>';
    }
    return html;
  }

  function layOut(bytes) {
    const pointer = Module._malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, pointer);
    try {
      return JSON.parse(Module.ccall('tw_printout_json', 'string', ['number', 'number'], [pointer, bytes.length]));
    } finally {
      Module._free(pointer);
    }
  }

  let panel = null;
  function close() {
    if (panel) panel.remove();
    panel = null;
    const picture = document.getElementById('monitor-picture');
    if (picture) picture.focus();
  }

  function show(bytes, name) {
    close();
    const layout = layOut(bytes);
    panel = document.createElement('div');
    panel.id = 'printout';
    panel.style.cssText = 'position:fixed;inset:0;background:rgba(0,0,0,.85);display:flex;flex-direction:column;z-index:10';
    const bar = document.createElement('div');
    bar.style.cssText = 'padding:6px 10px;color:#ddd;font:13px sans-serif;display:flex;gap:1em;align-items:center';
    bar.innerHTML = `<span style="flex:1">${escapeHtml(name)}: ${layout.pages.length} sheet(s)</span>`;
    const printButton = document.createElement('button');
    printButton.textContent = 'Print or save as PDF';
    const closeButton = document.createElement('button');
    closeButton.textContent = 'Back to the program';
    bar.append(printButton, closeButton);
    const frame = document.createElement('iframe');
    frame.title = 'Printout ' + name;
    frame.style.cssText = 'flex:1;border:0;background:#888';
    frame.srcdoc = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>${escapeHtml(name)}</title>` +
                   `<style>${style}</style></head><body>${sheetsHtml(layout.pages, layout.linesPerPage)}</body></html>`;
    panel.append(bar, frame);
    document.body.append(panel);
    printButton.addEventListener('click', () => frame.contentWindow.print());
    closeButton.addEventListener('click', close);
    closeButton.focus();
  }

  return { show: show, close: close, isOpen: () => panel !== null, sheetsHtml: sheetsHtml };
})();
