<?xml version="1.0" encoding="UTF-8"?>
<!-- Renders the program's XML reports (project statistics, validation,
     translation-memory statistics) and project files as one HTML page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:variable name="legend" select="/gsstatistics/options/@legend = '1'"/>

  <!-- The page frame shared by every report. -->
  <xsl:template match="/gsstatistics">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title><xsl:value-of select="@title"/></title>
        <link rel="stylesheet" type="text/css" href="{@css}"/>
        <script type="text/javascript">
          var current = 'summary';
          function showLayer(id) {
            var from = document.getElementById(current);
            var to = document.getElementById(id);
            if (!to) return false;
            if (from) from.style.display = 'none';
            to.style.display = 'block';
            current = id;
            return false;
          }
        </script>
      </head>
      <body>
        <h1><xsl:value-of select="@title"/></h1>
        <p class="program">Glossant <xsl:value-of select="@version"/></p>
        <xsl:choose>
          <xsl:when test="@type = 'statistics'"><xsl:call-template name="statistics"/></xsl:when>
          <xsl:when test="@type = 'validate'"><xsl:call-template name="validate"/></xsl:when>
          <xsl:when test="@type = 'tmstatistics'"><xsl:call-template name="tmstatistics"/></xsl:when>
          <xsl:otherwise><p>Unknown report type <xsl:value-of select="@type"/>.</p></xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="footer">
    <hr/>
    <p class="footer">Report created <xsl:value-of select="/gsstatistics/@reportdate"/></p>
  </xsl:template>

  <xsl:template name="back">
    <p><a href="#" onclick="return showLayer('summary')">Back to summary</a></p>
  </xsl:template>

  <xsl:template name="good-or-bad">
    <xsl:param name="value"/>
    <td>
      <xsl:attribute name="class">
        <xsl:choose>
          <xsl:when test="number($value) = 0">good</xsl:when>
          <xsl:otherwise>bad</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:value-of select="$value"/>
    </td>
  </xsl:template>

  <!-- ===================================================== project statistics -->

  <xsl:template name="rowinfo-table">
    <xsl:param name="info"/>
    <table>
      <thead>
        <tr><td class="name"></td><td>Strings</td><td>Words</td><td>Characters</td></tr>
      </thead>
      <tr><td class="name">New</td><td><xsl:value-of select="$info/@snew"/></td><td><xsl:value-of select="$info/@wnew"/></td><td><xsl:value-of select="$info/@cnew"/></td></tr>
      <tr><td class="name">Unused</td><td><xsl:value-of select="$info/@sunused"/></td><td><xsl:value-of select="$info/@wunused"/></td><td><xsl:value-of select="$info/@cunused"/></td></tr>
      <tr><td class="name">In use</td><td><xsl:value-of select="$info/@sinuse"/></td><td><xsl:value-of select="$info/@winuse"/></td><td><xsl:value-of select="$info/@cinuse"/></td></tr>
      <tr><td class="header">Total</td><td><xsl:value-of select="$info/@stotal"/></td><td><xsl:value-of select="$info/@wtotal"/></td><td><xsl:value-of select="$info/@ctotal"/></td></tr>
      <tr><td class="name">Do not translate</td><td><xsl:value-of select="$info/@sdont"/></td><td><xsl:value-of select="$info/@wdont"/></td><td><xsl:value-of select="$info/@cdont"/></td></tr>
      <tr><td class="name">Message strings</td><td><xsl:value-of select="$info/@smessage"/></td><td><xsl:value-of select="$info/@wmessage"/></td><td><xsl:value-of select="$info/@cmessage"/></td></tr>
      <tr><td class="header">To translate</td><td><xsl:value-of select="$info/@stt"/></td><td><xsl:value-of select="$info/@wtt"/></td><td><xsl:value-of select="$info/@ctt"/></td></tr>
      <tr><td class="name">Duplicated</td><td><xsl:value-of select="$info/@sduplicated"/></td><td><xsl:value-of select="$info/@wduplicated"/></td><td><xsl:value-of select="$info/@cduplicated"/></td></tr>
      <tr><td class="header">Unique</td><td><xsl:value-of select="$info/@sunique"/></td><td><xsl:value-of select="$info/@wunique"/></td><td><xsl:value-of select="$info/@cunique"/></td></tr>
    </table>
  </xsl:template>

  <xsl:template name="status-row">
    <xsl:param name="node"/>
    <xsl:param name="label"/>
    <xsl:param name="status"/>
    <tr>
      <td class="name"><xsl:value-of select="$label"/></td>
      <td><xsl:value-of select="$node/@*[name() = concat('s', $status)]"/></td>
      <td><xsl:value-of select="$node/@*[name() = concat('ps', $status)]"/> %</td>
      <td><xsl:value-of select="$node/@*[name() = concat('w', $status)]"/></td>
      <td><xsl:value-of select="$node/@*[name() = concat('pw', $status)]"/> %</td>
      <td><xsl:value-of select="$node/@*[name() = concat('c', $status)]"/></td>
      <td><xsl:value-of select="$node/@*[name() = concat('pc', $status)]"/> %</td>
    </tr>
  </xsl:template>

  <xsl:template name="translation-table">
    <xsl:param name="node"/>
    <table>
      <thead>
        <tr><td class="name">Status</td><td>Strings</td><td>%</td><td>Words</td><td>%</td><td>Characters</td><td>%</td></tr>
      </thead>
      <xsl:call-template name="status-row"><xsl:with-param name="node" select="$node"/><xsl:with-param name="label">Not ready</xsl:with-param><xsl:with-param name="status">notready</xsl:with-param></xsl:call-template>
      <xsl:call-template name="status-row"><xsl:with-param name="node" select="$node"/><xsl:with-param name="label">Best guess</xsl:with-param><xsl:with-param name="status">bestguess</xsl:with-param></xsl:call-template>
      <xsl:call-template name="status-row"><xsl:with-param name="node" select="$node"/><xsl:with-param name="label">Auto translated</xsl:with-param><xsl:with-param name="status">auto</xsl:with-param></xsl:call-template>
      <xsl:call-template name="status-row"><xsl:with-param name="node" select="$node"/><xsl:with-param name="label">Translated</xsl:with-param><xsl:with-param name="status">translated</xsl:with-param></xsl:call-template>
      <xsl:call-template name="status-row"><xsl:with-param name="node" select="$node"/><xsl:with-param name="label">QA'ed</xsl:with-param><xsl:with-param name="status">qaed</xsl:with-param></xsl:call-template>
      <xsl:call-template name="status-row"><xsl:with-param name="node" select="$node"/><xsl:with-param name="label">Ready</xsl:with-param><xsl:with-param name="status">ready</xsl:with-param></xsl:call-template>
    </table>
  </xsl:template>

  <xsl:template name="statistics">
    <xsl:variable name="summary" select="summary"/>
    <div class="summary" id="summary">
      <h2>Summary</h2>
      <table>
        <tr><td class="header">Project</td><td class="name"><xsl:value-of select="$summary/name"/></td></tr>
        <tr><td class="header">Location</td><td class="name"><xsl:value-of select="$summary/location"/></td></tr>
        <tr><td class="header">Created</td><td class="name"><xsl:value-of select="$summary/created"/></td></tr>
      </table>
      <p>
        <a href="#" onclick="return showLayer('targets')">By target</a> |
        <a href="#" onclick="return showLayer('languages')">By language</a>
      </p>
      <h3>Strings of the project</h3>
      <xsl:call-template name="rowinfo-table"><xsl:with-param name="info" select="$summary/rowinfo"/></xsl:call-template>
      <h3>Translations of all languages</h3>
      <table>
        <thead><tr><td class="name">Not ready</td><td>Best guess</td><td>Auto translated</td><td>Translated</td><td>QA'ed</td><td>Ready</td></tr></thead>
        <tr>
          <td><xsl:value-of select="$summary/translations/@pnotready"/> %</td>
          <td><xsl:value-of select="$summary/translations/@pbestguess"/> %</td>
          <td><xsl:value-of select="$summary/translations/@pauto"/> %</td>
          <td><xsl:value-of select="$summary/translations/@ptranslated"/> %</td>
          <td><xsl:value-of select="$summary/translations/@pqaed"/> %</td>
          <td><xsl:value-of select="$summary/translations/@pready"/> %</td>
        </tr>
      </table>
      <xsl:for-each select="$summary/translations/translation">
        <xsl:variable name="id" select="@languageid"/>
        <h3><xsl:value-of select="/gsstatistics/languages/language[@id = $id]/@name"/></h3>
        <xsl:call-template name="translation-table"><xsl:with-param name="node" select="."/></xsl:call-template>
      </xsl:for-each>
      <xsl:if test="$legend">
        <h2>Legend</h2>
        <p>Strings, words and characters are counted from the native texts. New, unused and in-use rows are
          the rows of those statuses; do-not-translate rows are excluded from translation; message strings are
          strings the targets use as messages. To translate is the total without the do-not-translate rows;
          duplicated rows repeat the native of an earlier row; unique is to translate without the duplicates.</p>
        <p>The translation tables count the rows of each translation status; the words of an empty translation
          are the words of its native. Percentages are of all translations of the language or target.</p>
      </xsl:if>
      <xsl:call-template name="footer"/>
    </div>

    <div class="layer" id="targets">
      <h2>By target</h2>
      <xsl:call-template name="back"/>
      <xsl:for-each select="targets/target">
        <xsl:variable name="tid" select="@id"/>
        <h3><xsl:value-of select="file"/></h3>
        <table>
          <tr><td class="header">Type</td><td class="name"><xsl:value-of select="type"/></td></tr>
          <tr><td class="header">Native language</td><td class="name"><xsl:value-of select="native"/></td></tr>
        </table>
        <xsl:call-template name="rowinfo-table"><xsl:with-param name="info" select="rowinfo"/></xsl:call-template>
        <xsl:for-each select="/gsstatistics/items/item[@targetid = $tid]">
          <xsl:variable name="lid" select="@languageid"/>
          <p><b><xsl:value-of select="/gsstatistics/languages/language[@id = $lid]/@name"/></b></p>
          <xsl:call-template name="translation-table"><xsl:with-param name="node" select="."/></xsl:call-template>
        </xsl:for-each>
      </xsl:for-each>
      <xsl:call-template name="back"/>
    </div>

    <div class="layer" id="languages">
      <h2>By language</h2>
      <xsl:call-template name="back"/>
      <xsl:for-each select="languages/language">
        <xsl:variable name="lid" select="@id"/>
        <h3><xsl:value-of select="@name"/></h3>
        <xsl:for-each select="/gsstatistics/items/item[@languageid = $lid]">
          <xsl:variable name="tid" select="@targetid"/>
          <p><b><xsl:value-of select="/gsstatistics/targets/target[@id = $tid]/file"/></b></p>
          <xsl:call-template name="translation-table"><xsl:with-param name="node" select="."/></xsl:call-template>
        </xsl:for-each>
      </xsl:for-each>
      <xsl:call-template name="back"/>
    </div>
  </xsl:template>

  <!-- ============================================================ validation -->

  <xsl:template name="kind-name">
    <xsl:param name="kind"/>
    <xsl:choose>
      <xsl:when test="$kind = 1">Translation</xsl:when>
      <xsl:when test="$kind = 2">Formatting</xsl:when>
      <xsl:when test="$kind = 3">Control</xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="validate">
    <xsl:variable name="summary" select="summary"/>
    <div class="summary" id="summary">
      <h2>Summary</h2>
      <table>
        <tr><td class="header">Project</td><td class="name"><xsl:value-of select="$summary/name"/></td></tr>
        <tr><td class="header">Location</td><td class="name"><xsl:value-of select="$summary/location"/></td></tr>
        <tr><td class="header">Created</td><td class="name"><xsl:value-of select="$summary/created"/></td></tr>
        <tr><td class="header">Targets</td><td class="name"><xsl:value-of select="$summary/targetcount"/></td></tr>
        <tr><td class="header">Language</td><td class="name"><xsl:value-of select="$summary/targetlanguage"/></td></tr>
      </table>
      <p>
        <a href="#" onclick="return showLayer('targets')">By target</a> |
        <a href="#" onclick="return showLayer('validations')">By validation</a>
      </p>
      <table>
        <thead><tr><td class="name">Validation</td><td class="name">Kind</td><td>Count</td><td>Errors</td></tr></thead>
        <xsl:for-each select="$summary/validations/validation">
          <tr>
            <td class="name"><xsl:value-of select="@name"/></td>
            <td class="name"><xsl:call-template name="kind-name"><xsl:with-param name="kind" select="@kind"/></xsl:call-template></td>
            <td><xsl:value-of select="@count"/></td>
            <xsl:call-template name="good-or-bad"><xsl:with-param name="value" select="@errorcount"/></xsl:call-template>
          </tr>
        </xsl:for-each>
      </table>
      <xsl:if test="$legend">
        <h2>Legend</h2>
        <p>Count is the number of validated strings (translation and formatting validations) or controls
          (control validations); errors is the number of faults the validation found.</p>
      </xsl:if>
      <xsl:call-template name="footer"/>
    </div>

    <div class="layer" id="targets">
      <h2>By target</h2>
      <xsl:call-template name="back"/>
      <xsl:for-each select="targets/target">
        <h3><xsl:value-of select="file"/></h3>
        <table>
          <tr><td class="header">Type</td><td class="name"><xsl:value-of select="type"/></td></tr>
          <tr><td class="header">Native language</td><td class="name"><xsl:value-of select="native"/></td></tr>
        </table>
        <table>
          <thead><tr><td class="name">Validation</td><td>Count</td><td>Errors</td></tr></thead>
          <xsl:for-each select="validations/validation">
            <xsl:variable name="vid" select="@id"/>
            <tr>
              <td class="name"><xsl:value-of select="/gsstatistics/summary/validations/validation[@id = $vid]/@name"/></td>
              <td><xsl:value-of select="@count"/></td>
              <xsl:call-template name="good-or-bad"><xsl:with-param name="value" select="@errorcount"/></xsl:call-template>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:for-each>
      <xsl:call-template name="back"/>
    </div>

    <div class="layer" id="validations">
      <h2>By validation</h2>
      <xsl:call-template name="back"/>
      <xsl:for-each select="validations/validation">
        <xsl:variable name="vid" select="@id"/>
        <h3><xsl:value-of select="/gsstatistics/summary/validations/validation[@id = $vid]/@name"/></h3>
        <table>
          <thead><tr><td class="name">Target</td><td>Count</td><td>Errors</td></tr></thead>
          <xsl:for-each select="targets/target">
            <xsl:variable name="tid" select="@id"/>
            <tr>
              <td class="name"><xsl:value-of select="/gsstatistics/targets/target[@id = $tid]/file"/></td>
              <td><xsl:value-of select="@count"/></td>
              <xsl:call-template name="good-or-bad"><xsl:with-param name="value" select="@errorcount"/></xsl:call-template>
            </tr>
          </xsl:for-each>
        </table>
      </xsl:for-each>
      <xsl:call-template name="back"/>
    </div>
  </xsl:template>

  <!-- ============================================== translation-memory statistics -->

  <xsl:template name="tmstatistics">
    <div class="summary" id="summary">
      <h2>Summary</h2>
      <table>
        <tr><td class="header">Type</td><td class="name"><xsl:value-of select="tm/@type"/></td></tr>
        <tr><td class="header">Location</td><td class="name"><xsl:value-of select="tm/@location"/></td></tr>
        <tr><td class="header">Version</td><td class="name"><xsl:value-of select="tm/@version"/></td></tr>
        <tr><td class="header">Options</td><td class="name"><xsl:value-of select="tm/@options"/></td></tr>
        <tr><td class="header">User</td><td class="name"><xsl:value-of select="tm/@user"/></td></tr>
      </table>
      <p>
        <a href="#" onclick="return showLayer('documents')">By document</a> |
        <a href="#" onclick="return showLayer('users')">By user</a>
      </p>
      <h3>Languages</h3>
      <table>
        <thead><tr><td class="name">Locale</td><td class="name">Language</td><td>Natives</td><td>Translations</td></tr></thead>
        <xsl:for-each select="languages/item">
          <tr>
            <td class="name"><xsl:value-of select="@locale"/></td>
            <td class="name"><xsl:value-of select="@name"/></td>
            <td><xsl:value-of select="@natives"/></td>
            <td><xsl:value-of select="@translations"/></td>
          </tr>
        </xsl:for-each>
      </table>
      <xsl:if test="$legend">
        <h2>Legend</h2>
        <p>Natives are the segments of a language that are native texts of translation pairs; translations are
          the segments that translate a native. A document counts its natives and, per target language, its
          translations by status. A user's segments are the segments the user edited last; locked are the
          segments the user holds locked.</p>
      </xsl:if>
      <xsl:call-template name="footer"/>
    </div>

    <div class="layer" id="documents">
      <h2>By document</h2>
      <xsl:call-template name="back"/>
      <table>
        <thead><tr><td class="name">Document</td><td class="name">Created</td><td class="name">Native</td><td class="name">Author</td><td class="name">Description</td><td>Natives</td></tr></thead>
        <xsl:for-each select="documents/item">
          <tr>
            <td class="name"><xsl:value-of select="@name"/></td>
            <td class="name"><xsl:value-of select="@created"/></td>
            <td class="name"><xsl:value-of select="@native"/></td>
            <td class="name"><xsl:value-of select="@author"/></td>
            <td class="name"><xsl:value-of select="@description"/></td>
            <td><xsl:value-of select="segments/@natives"/></td>
          </tr>
          <xsl:for-each select="targetlanguage">
            <tr>
              <td class="name"></td>
              <td class="name" colspan="4"><xsl:value-of select="@locale"/>: invalid <xsl:value-of select="@invalid"/>,
                translated <xsl:value-of select="@translated"/>, QA <xsl:value-of select="@qa"/>,
                ready <xsl:value-of select="@ready"/></td>
              <td></td>
            </tr>
          </xsl:for-each>
        </xsl:for-each>
      </table>
      <xsl:call-template name="back"/>
    </div>

    <div class="layer" id="users">
      <h2>By user</h2>
      <xsl:call-template name="back"/>
      <table>
        <thead><tr><td class="name">User</td><td class="name">Status</td><td class="name">Policy</td><td class="name">Rights</td><td>Segments</td><td>Locked</td></tr></thead>
        <xsl:for-each select="users/item">
          <tr>
            <td class="name"><xsl:value-of select="@name"/></td>
            <td class="name"><xsl:value-of select="@status"/></td>
            <td class="name"><xsl:value-of select="@policy"/></td>
            <td class="name"><xsl:value-of select="@rights"/></td>
            <td><xsl:value-of select="@segments"/></td>
            <td><xsl:value-of select="@locked"/></td>
          </tr>
        </xsl:for-each>
      </table>
      <xsl:call-template name="back"/>
    </div>
  </xsl:template>

  <!-- ========================================================== project file -->

  <xsl:template match="/document">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title>Glossant project</title>
        <link rel="stylesheet" type="text/css" href="gs60.css"/>
      </head>
      <body>
        <h1>Glossant project</h1>
        <p class="program">Glossant <xsl:value-of select="@version"/></p>
        <h2>Languages</h2>
        <ul>
          <xsl:for-each select="lang">
            <li><xsl:value-of select="@id"/></li>
          </xsl:for-each>
        </ul>
        <h2>Targets</h2>
        <table>
          <thead><tr><td class="name">Target</td><td class="name">Class</td><td>Strings</td></tr></thead>
          <xsl:for-each select="target">
            <tr>
              <td class="name"><xsl:value-of select="@name"/></td>
              <td class="name"><xsl:value-of select="@class"/></td>
              <td><xsl:value-of select="count(.//row)"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
